// The commands of the evaluation and analysis features: each hands the application's universe,
// settings and services to the feature's own command.
#include "app/ask_file_name.h"
#include "app/universe_app.h"
#include "capture/capture_wildcard.h"
#include "capture/cim_evaluation.h"
#include "capture/log_evaluation.h"
#include "map/map_command.h"
#include "navigation/navigation_commands.h"
#include "reports/report_commands.h"
#include "trade/trade_commands.h"
#include "ui/message_box.h"

namespace nvq {
namespace {
// Runs the boxes one after another: ExecView is modal, so the next message waits until the present
// box is closed. An empty list shows nothing. Each dialog is owned by its loop turn and destroyed
// before the next one is made.
void ShowCaptureMessages(ui::Application& app, const std::vector<CaptureMessage>& messages) {
  for (const CaptureMessage& message : messages) {
    std::unique_ptr<ui::Dialog> dialog = ui::NewMessageDialog2(message.line1, message.line2);
    app.ExecView(*dialog);
  }
}
}  // namespace

// Dispatch calls this through RunChanging, which compares the universe before and after, so
// nothing here has to mark unsaved changes.
void TUniverseApp::EvaluateLog() {
  const std::string name = AskFileName(
      *this, Files(),
      CaptureWildcard(options_.LogDirectory.View(), Files().CurrentDirectory(), Files()),
      kEvaluateLogTitle);
  const LogEvaluationResult result = EvaluateLogFile(name, Store(), Files(), Feedback(),
                                                     CaptureOptions{Config().capture.stripAnsi});
  // One box with everything that was learned, or why nothing was.
  std::string text;
  // Joins the messages with line breaks and puts none in front of the first. The messages ("A",
  // "B") and ("C", "") give the three lines A, B and C, because an empty line2 adds no blank line.
  for (const CaptureMessage& message : LogEvaluationMessages(result)) {
    if (!text.empty()) text += '\n';
    text += message.line1;
    if (!message.line2.empty()) text += "\n" + message.line2;
  }
  // No messages means no box, rather than an empty one.
  if (text.empty()) return;
  // The icon depends on whether the log could be opened, not on how much was learned from it.
  ui::MessageBox(*this, text,
                 (result.opened ? ui::kMessageInformation : ui::kMessageError) | ui::kButtonOK);
}

void TUniverseApp::EvaluateCim() {
  const std::string name = AskFileName(
      *this, Files(),
      CaptureWildcard(options_.LogDirectory.View(), Files().CurrentDirectory(), Files()),
      kEvaluateCimTitle);
  const CimEvaluationResult result = EvaluateCimCommand(name, Store(), Files(), Feedback());
  // Unlike the log evaluation, each message gets its own box here.
  ShowCaptureMessages(*this, CimEvaluationMessages(result));
}

void TUniverseApp::GeneralInfo() {
  RunGeneralInfoCommand(*this, Store());
}
void TUniverseApp::DumpSectors() {
  RunDumpSectorsCommand(*this, Store());
}
void TUniverseApp::DumpPorts() {
  RunDumpPortsCommand(*this, Store());
}
void TUniverseApp::DumpAreas() {
  RunDumpAreasCommand(*this, Store());
}
void TUniverseApp::DisplaySector() {
  RunDisplaySectorCommand(*this, Store());
}
void TUniverseApp::Tunnels() {
  // The table belongs to the application, not to this call, so the result of a search is still
  // there after the command returns.
  RunTunnelsCommand(*this, Store(), tunnels_, options_);
}

void TUniverseApp::Map() {
  RunMapCommand(*this, Store(), ProgramDir(), services_.codeset, Files());
}

void TUniverseApp::PairedPorts() {
  RunPairedPortsCommand(*this, Store(), options_, Config(), services_.runner);
}

void TUniverseApp::NextPort() {
  RunNextPortCommand(*this, Store());
}

}  // namespace nvq
