#include "settings/options_commands.h"

#include "ui/message_box.h"

namespace nvq {

void LoadOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 Options& options, ModemOptions& modem) {
  OptionsFileResult result;
  {
    auto box = app.Feedback().NewStatusBox("\x03Loading options ...");
    app.GetClock().Sleep(kOptionsBoxPause);
    result = LoadOptionsFile(fs, programDir + kOptionsFileName, options, modem);
  }
  if (result.status == OptionsFileStatus::kTooShort) {
    ui::MessageBox(app,
                   std::string(kOptionsFileName) +
                       " is too short to hold the options; the options stay as they were.",
                   ui::kMessageError | ui::kButtonOK);
  } else if (result.status == OptionsFileStatus::kTooLarge) {
    ui::MessageBox(app,
                   std::string(kOptionsFileName) +
                       " is larger than an options file; the options stay as they were.",
                   ui::kMessageError | ui::kButtonOK);
  }
}

void SaveOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 const Options& options, const ModemOptions& modem) {
  OptionsFileResult result;
  {
    auto box = app.Feedback().NewStatusBox("\x03Saving options ...");
    app.GetClock().Sleep(kOptionsBoxPause);
    result = SaveOptionsFile(fs, programDir + kOptionsFileName, options, modem);
  }
  if (!result.ok()) {
    ui::MessageBox(app,
                   "The options could not be saved to " + programDir + kOptionsFileName + ": " +
                       result.reason + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
}

}  // namespace nvq
