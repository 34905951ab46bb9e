// The relief and field import and export commands of the main window.

#include "app/FieldCommands.h"

#include "core/Delone.h"
#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/ReportTelling.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

void FileOpenTINAccept(TWorld* world, const std::string& fileName) {
  if (world == nullptr) {
    platform::ShowMessage(kEmptyProjectFirst);
    return;
  }
  if (world->Relief == nullptr) return;
  // The relief ignores a file without a mesh; the person is told instead of seeing nothing.
  TINData mesh;
  if (!mesh.LoadTIN(fileName) || mesh.TinFaces.empty()) {
    platform::ShowMessage(kTINNotRead + fileName);
    return;
  }
  // Faces of the text meshes are listed counter-clockwise, in metres.
  TEditOutcome outcome;
  {
    platform::PersonFeedback person("Загрузка рельефа");
    outcome = world->Relief->AddTIN(fileName, true, 1, person);
  }
  TellEditOutcome(outcome);
  world->ReDrawMirrors();
}

void ExportDeloneNodesToTXTAccept(TWorld* world, const std::string& fileName) {
  if (fileName.empty()) {
    platform::ShowMessage(kNoFileName);
    return;
  }
  if (world == nullptr || world->ActiveDelone == nullptr) return;
  if (!world->ActiveDelone->SaveCalcToFile(fileName)) platform::ShowMessage(kFileNotSaved + fileName);
}

void ExportDeloneNodesToExcelExecute(TWorld* world) {
  if (world == nullptr || world->ActiveDelone == nullptr) return;
  platform::Workbook book;
  platform::Worksheet& sheet = book.AddSheet();
  world->ActiveDelone->SaveCalcToExcel(sheet);
  sheet.AllColumns().AutoFitColumns();
  ShowTableWorkbook(book);
}
