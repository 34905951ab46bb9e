// The drawing commands of the main window: their file dialogs in front of the DXF commands.

#include <optional>

#include "app/DXFCommands.h"
#include "app/main.h"
#include "platform/UserInteraction.h"

namespace {

// The commands ask for a file name, starting in the last project folder, and pass it with the
// active world to a DXF command. An empty answer means the dialog was cancelled, and then nothing
// is read or written. The questions for reading and writing share one builder, which differs by
// kind in whether the dialog itself confirms an overwrite.
std::optional<std::string> AskDrawingFile(platform::FileNameQuestion::Kind kind, const char* filter,
                                          const char* defaultExt, const std::string& initialDir) {
  platform::FileNameQuestion question;
  question.kind = kind;
  question.filter = filter;
  question.defaultExt = defaultExt;
  question.initialDir = initialDir;
  // The DXF writer asks its own question before it replaces a file.
  question.confirmOverwrite = kind != platform::FileNameQuestion::Kind::Save;
  return platform::AskFileName(question);
}

std::optional<std::string> AskDrawingToWrite(const std::string& initialDir) {
  return AskDrawingFile(platform::FileNameQuestion::Kind::Save, kDXFSaveFilter, kDXFExtension, initialDir);
}

}  // namespace

// Only asks and reads nothing: NewProjectExecute puts the same question before it has a world to
// load into.
std::optional<std::string> TMainForm::AskDrawingToRead() const {
  return AskDrawingFile(platform::FileNameQuestion::Kind::Open, kDXFOpenFilter, "", Settings.LastProjectPath);
}

void TMainForm::LoadDXFExecute() {
  if (const std::optional<std::string> name = AskDrawingToRead()) LoadDXFIntoWorld(ActiveWorld, *name);
}

void TMainForm::DXFSaveAsExecute() {
  if (const std::optional<std::string> name = AskDrawingToWrite(Settings.LastProjectPath)) {
    ExportIsolinesToDXF(ActiveWorld, *name);
  }
}

void TMainForm::ExportWorldToDXFExecute() {
  if (const std::optional<std::string> name = AskDrawingToWrite(Settings.LastProjectPath)) {
    ExportWorldToDXF(ActiveWorld, *name);
  }
}

void TMainForm::ExportInsolationToDXFExecute() {
  // Passes its own filter and extension instead of those in AskDrawingToWrite; being a Save
  // question, it also leaves out the dialog's overwrite confirmation.
  if (const std::optional<std::string> name =
          AskDrawingFile(platform::FileNameQuestion::Kind::Save, "", "", Settings.LastProjectPath)) {
    ExportInsolationToDXF(ActiveWorld, *name);
  }
}
