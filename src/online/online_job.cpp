/*
 * Turns a mode number into the job a session steps, owned by the caller; modes 2 and 3 share a
 * class, and numbers outside 1 to 5 give null, which a session reads without stepping.
 */
#include <memory>

#include "online/cim_update_job.h"
#include "online/complete_mapping_job.h"
#include "online/dead_end_job.h"
#include "online/online_session.h"
#include "online/zero_turn_job.h"

namespace nvq {

std::unique_ptr<OnlineJob> MakeOnlineJob(int onlineMode) {
  switch (onlineMode) {
    case 1:
      return std::make_unique<CimUpdateJob>();
    case 2:
      return std::make_unique<ZeroTurnJob>(ZeroTurnJob::Kind::kLinear);
    case 3:
      return std::make_unique<ZeroTurnJob>(ZeroTurnJob::Kind::kCentered);
    case 4:
      return std::make_unique<DeadEndJob>();
    case 5:
      return std::make_unique<CompleteMappingJob>(CompleteMappingSettings{});
    default:
      return nullptr;
  }
}

}  // namespace nvq
