/*
 * Carries values between the kept settings and the paired ports dialog: one function fills the
 * opening record, the other stores the accepted values and derives the search request from them.
 */
#include "trade/paired_ports_layout.h"

namespace nvq {

PairedPortsDialogData InitialPairedPortsDialogData(const SectorStore& store,
                                                   const Options& options) {
  // Options and pairing keep the record's defaults: filter and sorting on, pairing 0.
  PairedPortsDialogData data;
  data.leastAmount = options.LeastAmount;
  data.startSector = store.StartSector;
  return data;
}

PairedPortsRequest AcceptPairedPortsDialog(SectorStore& store, Options& options,
                                           const PairedPortsDialogData& data) {
  store.StartSector = static_cast<std::uint16_t>(data.startSector);
  options.LeastAmount = static_cast<std::uint16_t>(data.leastAmount);
  PairedPortsRequest request;
  request.pairing = data.pairing;
  request.options = data.options;
  request.leastAmount = options.LeastAmount;
  request.startSector = store.StartSector;
  return request;
}

}  // namespace nvq
