/*
 * Wraps the loading and saving of the options file in what the user sees: a status box held for a
 * pause, then an error message if the outcome calls for one. LoadOptionsFile and SaveOptionsFile
 * do the file work.
 */
#include "settings/options_commands.h"

#include "ui/message_box.h"

namespace nvq {

void LoadOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 Options& options, ModemOptions& modem) {
  OptionsFileStatus status;
  {
    // The box handle lives only in this block, so it is released before a message box can open;
    // status is declared outside to outlast it.
    auto box = app.Feedback().NewStatusBox("\x03Loading options ...");
    app.GetClock().Sleep(kOptionsBoxPause);
    status = LoadOptionsFile(fs, programDir + kOptionsFileName, options, modem);
  }
  // kMissing matches neither branch and stays silent; LoadOptionsFile also returns it for a read
  // error.
  if (status == OptionsFileStatus::kTooShort) {
    ui::MessageBox(app,
                   std::string(kOptionsFileName) +
                       " is too short to hold the options; the options stay as they were.",
                   ui::kMessageError | ui::kButtonOK);
  } else if (status == OptionsFileStatus::kTooLarge) {
    ui::MessageBox(app,
                   std::string(kOptionsFileName) +
                       " is larger than an options file; the options stay as they were.",
                   ui::kMessageError | ui::kButtonOK);
  }
}

void SaveOptions(ui::Application& app, FileSystem& fs, const std::string& programDir,
                 const Options& options, const ModemOptions& modem) {
  OptionsFileStatus status;
  {
    auto box = app.Feedback().NewStatusBox("\x03Saving options ...");
    app.GetClock().Sleep(kOptionsBoxPause);
    status = SaveOptionsFile(fs, programDir + kOptionsFileName, options, modem);
  }
  // The optional reason is not requested from SaveOptionsFile, so the message names just the path.
  if (status != OptionsFileStatus::kOk) {
    ui::MessageBox(app, "The options could not be saved to " + programDir + kOptionsFileName + ".",
                   ui::kMessageError | ui::kButtonOK);
  }
}

}  // namespace nvq
