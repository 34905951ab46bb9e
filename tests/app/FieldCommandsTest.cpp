// "Загрузить TIN" and the two exports of the active field's node values, headless.

#include "app/FieldCommands.h"

#include <gtest/gtest.h>

#include "noise/model/ExcelReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/MainCommandsTestSupport.h"
#include "platform/DesktopShell.h"
#include "support/TestPaths.h"
#include "world/FieldTestSupport.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"
#include "support/ReportFilesLeft.h"

namespace {

using commandtest::CommandFixture;

// Returns the path as a string, the form the import command takes, so a mesh can be written in
// place inside a table of cases.
std::string WrittenFile(const std::filesystem::path& file, const std::string& text) {
  testsupport::WriteFileBytes(file, text);
  return file.string();
}

// The null world has to be caught before the file is looked at: "mesh.obj" is never written here,
// and the whole message list is compared, so an added complaint about reading it would fail the
// test.
TEST(FieldCommands, TINWithoutAProjectAsksForOneFirst) {
  CommandFixture f;
  FileOpenTINAccept(nullptr, "mesh.obj");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Сперва надо создать пустой проект!"});
}

TEST(FieldCommands, TINRebuildsTheReliefFromTheMeshAndRedrawsTheViews) {
  CommandFixture f;
  testsupport::TempDir dir;
  const std::string mesh = WrittenFile(dir / "рельеф.obj", "v 20 20 5\nv 60 20 5\nv 40 70 8\nf 1 2 3\n");
  // Counts are taken before the import and compared as differences, so the test does not depend on
  // what the fixture's world already holds.
  const auto undoBefore = f.world->Relief->BodyGeometryHistory.size();
  const int repaints = f.view.repaints;
  FileOpenTINAccept(f.world.get(), mesh);
  EXPECT_TRUE(f.Messages().empty());
  EXPECT_EQ(f.world->Relief->BodyGeometryHistory.size(), undoBefore + 1);
  const auto& verts = f.world->Relief->Verts;
  // The point (40, 70) is the third vertex of the mesh. Its height is left out of the comparison.
  EXPECT_TRUE(std::any_of(verts.begin(), verts.end(),
                          [](const auto& v) { return v->pnt.x == 40 && v->pnt.y == 70; }));
  // Only growth is asked for; how many times the import redraws is left free.
  EXPECT_GT(f.view.repaints, repaints);
}

// Stopped in its progress window, the import puts the relief back and the person is told.
TEST(FieldCommands, TINStoppedByThePersonIsToldAndLeavesTheRelief) {
  CommandFixture f;
  testsupport::TempDir dir;
  const std::string mesh = WrittenFile(dir / "рельеф.obj", "v 20 20 5\nv 60 20 5\nv 40 70 8\nf 1 2 3\n");
  const auto undoBefore = f.world->Relief->BodyGeometryHistory.size();
  const auto verticesBefore = f.world->Relief->Verts.size();
  // Has to be scripted before the import, which runs to its end inside the call below.
  f.person->ScriptedProgressRun().CancelAfterSteps(1);
  FileOpenTINAccept(f.world.get(), mesh);
  // Comparing the whole list also shows that a stopped import is not told a second time as an
  // unreadable file.
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Операция прервана пользователем!"});
  // A stopped import must leave no undo step behind, or the next undo would step back to an
  // identical relief.
  EXPECT_EQ(f.world->Relief->BodyGeometryHistory.size(), undoBefore);
  EXPECT_EQ(f.world->Relief->Verts.size(), verticesBefore);
}

// A file that holds no mesh is told with its path and leaves the relief as it was.
TEST(FieldCommands, TINFromAFileWithoutAMeshIsToldAndChangesNothing) {
  CommandFixture f;
  testsupport::TempDir dir;
  // Each file fails in its own way; the third has a face naming vertex 3 where only two are given.
  // All cases share one world, so a change left by one also fails those after it.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"missing", (dir / "нет.obj").string()},
      {"no face", WrittenFile(dir / "точки.obj", "v 20 20 5\nv 60 20 5\nv 40 70 8\n")},
      {"a face of a vertex that is not there",
       WrittenFile(dir / "битый.obj", "v 20 20 5\nv 60 20 5\nf 1 2 3\n")},
      {"empty", WrittenFile(dir / "пустой.obj", "")},
  };
  const auto undoBefore = f.world->Relief->BodyGeometryHistory.size();
  const auto verticesBefore = f.world->Relief->Verts.size();
  std::size_t told = 0;
  for (const auto& c : cases) {
    FileOpenTINAccept(f.world.get(), c.file);
    // Messages pile up over the cases, so the expected count goes 1, 2, 3, 4: one new message per
    // file. A wrong count ends the test before back() is read.
    ASSERT_EQ(f.Messages().size(), ++told) << c.what;
    EXPECT_EQ(f.Messages().back(), "Не удалось прочитать поверхность из файла " + c.file) << c.what;
    EXPECT_EQ(f.world->Relief->BodyGeometryHistory.size(), undoBefore) << c.what;
    EXPECT_EQ(f.world->Relief->Verts.size(), verticesBefore) << c.what;
  }
}

TEST(FieldCommands, TextExportNeedsANameAndWritesTheActiveField) {
  CommandFixture f;
  testsupport::TempDir dir;
  TDelone* field = fieldtest::AddField(*f.world, *f.world->DeloneGroups[0], "поле");
  // The export takes no field argument; it finds the field through the world, so this must be set
  // before the call. With it set, the empty name is the only thing left to complain about.
  f.world->ActiveDelone = field;
  ExportDeloneNodesToTXTAccept(f.world.get(), "");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Не задано имя файла!"});

  const auto file = dir / "узлы.txt";
  ExportDeloneNodesToTXTAccept(f.world.get(), file.string());
  std::ifstream in(file);
  std::string header;
  std::getline(in, header);
  // Nine characters: X, Y and Z with a tab after each make six, then "s0" and its tab make three.
  EXPECT_EQ(header.substr(0, 9), "X\tY\tZ\ts0\t");
  // getline has already taken the header with its line end, so what is left is one line end per
  // node: a field of 4 nodes leaves 4, the last row's included.
  const auto lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
  EXPECT_EQ(lines, field->NodesList.Count());

  // A folder in the file's place cannot be replaced: told with the path.
  const auto folder = dir / "папка";
  std::filesystem::create_directory(folder);
  ExportDeloneNodesToTXTAccept(f.world.get(), folder.string());
  // Only the last message is compared, because the one about the empty name is still in the list.
  EXPECT_EQ(f.Messages().back(), "Не удалось сохранить файл: " + folder.string());
}

TEST(FieldCommands, WorksheetExportIsShownOrToldWhereItWasWritten) {
  // The reports it shows are taken away after it.
  const testsupport::ReportFilesCleanup reports;
  CommandFixture f;
  auto desktop = std::make_unique<platform::RecordingDesktopShell>();
  // Ownership moves into the scope on the next line; this plain pointer serves to read the record
  // and is good only while the scope holds the shell.
  platform::RecordingDesktopShell* shell = desktop.get();
  platform::ScopedDesktopShell scope(std::move(desktop));
  // No active field: nothing.
  ExportDeloneNodesToExcelExecute(f.world.get());
  EXPECT_TRUE(shell->Opened().empty());
  f.world->ActiveDelone = fieldtest::AddField(*f.world, *f.world->DeloneGroups[0], "поле");
  ExportDeloneNodesToExcelExecute(f.world.get());
  ASSERT_EQ(shell->Opened().size(), 1u);
  EXPECT_EQ(shell->Opened()[0].extension(), ".xlsx");
  EXPECT_TRUE(f.Messages().empty());
  // No program takes the workbook: never told as a failure, but where it was written.
  shell->RefuseToOpen(true);
  ExportDeloneNodesToExcelExecute(f.world.get());
  EXPECT_TRUE(f.Messages().empty());
  // A refused workbook is recorded too, so the second entry gives the path that the text shown to
  // the person must contain.
  ASSERT_EQ(shell->Opened().size(), 2u);
  bool told = false;
  // The text is looked for among everything shown, so its place in the order does not matter.
  for (const platform::ShownText& shown : f.person->Shown())
    told = told || shown.text == ReportNotOpenedQuestion(shell->Opened()[1].string());
  EXPECT_TRUE(told);
}

}  // namespace
