#pragma once

#include <memory>
#include <string>

#include "online/online_session.h"
#include "platform/output_file.h"

namespace nvq {

// Update via CIM (OnlineMode 1): brings the game to its computer prompt, sends the CIM sequence,
// copies every completed line into the spool file ProgramDir + "spool" until the line holding
// "ENDINTERROG" (of the first, the prompt the sequence was typed at, only what followed its help
// mark), then reads the spool into the database as a CIM report.
//   Step 0..10   ActivateComputer
//   Step 10      waits for the computer prompt on the current line
//   Step 20      creates the spool, sends the CIM sequence
//   Step 30      copies each new completed line, waits for "ENDINTERROG"
//   Step 40      evaluates the spool
class CimUpdateJob final : public OnlineJob {
 public:
  // Stands in for the prompt line that a CIM report follows in a capture: 48 characters, ending
  // with a blank, written without a line end so that the first captured line completes it.
  static constexpr std::string_view kSpoolFirstLine =
      "Computer command [TL=xx:xx:xx]:[xxxx] (?=Help)? ";

  void StepProcedure(OnlineJobContext& session, OnlineProgramState& program) override;
  bool Failed() const override { return failed_; }

 private:
  void CreateSpool(OnlineJobContext& session);
  void CopyLine(OnlineJobContext& session);
  void Evaluate(OnlineJobContext& session);
  void Fail(OnlineJobContext& session, const std::string& reason);

  std::unique_ptr<OutputFile> spool_;
  bool firstLine_ = false;  // the next line copied is the first after the sequence
  bool failed_ = false;
};

}  // namespace nvq
