// The main window's relief and field file commands as a person runs them: the file dialog they
// ask with, then what the chosen file does.

#include <gtest/gtest.h>

#include <QAction>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/FieldCommands.h"
#include "app/MainFormTestSupport.h"
#include "core/Delone.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/fields/DeloneGroup.h"

namespace {

using namespace mainformtest;

class MainFormFieldFiles : public ::testing::Test, public MainFormFixture {};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  return lines;
}

}  // namespace

// "Загрузить TIN" asks for a mesh file; without a project it says one must be made first, with
// one the relief takes the mesh.
TEST_F(MainFormFieldFiles, TheTINCommandAsksForAMeshAndNeedsAProject) {
  ASSERT_TRUE(Start());
  const fs::path mesh = projects / "рельеф.obj";
  WriteText(mesh, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  person->QueueFileName(mesh.string());
  form->Action("FileOpenTIN")->trigger();
  ASSERT_EQ(person->FileNameQuestions().size(), 1U);
  const platform::FileNameQuestion asked = person->FileNameQuestions()[0];
  EXPECT_EQ(asked.kind, platform::FileNameQuestion::Kind::Open);
  EXPECT_EQ(asked.filter, "Файлы 3D моделей (.obj)|*.obj");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Сперва надо создать пустой проект!"});

  // A triangle in the middle of the sample's plan.
  ASSERT_TRUE(form->OpenWorld(CopySample()));
  TWorld& world = *form->ActiveWorld;
  ASSERT_NE(world.Relief, nullptr);
  const double cx = std::round((world.BoundBox[0].x + world.BoundBox[1].x) / 2);
  const double cy = std::round((world.BoundBox[0].y + world.BoundBox[1].y) / 2);
  std::ostringstream text;
  text << "v " << cx - 20 << " " << cy - 20 << " 5\nv " << cx + 20 << " " << cy - 20 << " 5\nv " << cx << " "
       << cy + 30 << " 8\nf 1 2 3\n";
  WriteText(mesh, text.str());
  person->QueueFileName(mesh.string());
  form->Action("FileOpenTIN")->trigger();
  EXPECT_EQ(Messages().size(), 1U) << Messages().back();
  bool found = false;
  for (const auto& vertex : world.Relief->Verts)
    found = found || (vertex->pnt.x == cx && vertex->pnt.y == cy + 30);
  EXPECT_TRUE(found) << "the mesh's vertex is in the relief";

  // A cancelled dialog does nothing.
  const auto vertices = world.Relief->Verts.size();
  form->Action("FileOpenTIN")->trigger();
  EXPECT_EQ(world.Relief->Verts.size(), vertices);
  EXPECT_EQ(Messages().size(), 1U);
}

// "Экспорт результатов в текстовый файл" asks for a text file to save and writes the active
// field's nodes there; an empty name is told.
TEST_F(MainFormFieldFiles, TheNodeExportAsksForATextFileAndWritesTheActiveField) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(form->OpenWorld(CopySample()));
  TDelone* field = form->ActiveWorld->ActiveDelone;
  if (field == nullptr) {
    ASSERT_FALSE(form->ActiveWorld->DeloneGroups.empty());
    ASSERT_FALSE(form->ActiveWorld->DeloneGroups[0]->OwnFields().empty());
    field = form->ActiveWorld->DeloneGroups[0]->OwnFields()[0];
    form->ActiveWorld->ActiveDelone = field;
  }
  const fs::path file = projects / "узлы.txt";
  person->QueueFileName(file.string());
  form->Action("ExportDeloneNodesToTXT")->trigger();
  ASSERT_EQ(person->FileNameQuestions().size(), 1U);
  const platform::FileNameQuestion asked = person->FileNameQuestions()[0];
  EXPECT_EQ(asked.kind, platform::FileNameQuestion::Kind::Save);
  EXPECT_EQ(asked.filter, "Текстовый файл|*.txt");
  EXPECT_EQ(asked.defaultExt, ".txt");
  const std::vector<std::string> lines = Lines(ReadText(file));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(field->NodesList.Count()) + 1);
  std::string header = "X\tY\tZ";
  for (const std::string& name : field->ValuesNames) header += "\t" + name;
  EXPECT_EQ(lines[0], header);
  EXPECT_TRUE(Messages().empty());

  person->QueueFileName(std::string());
  form->Action("ExportDeloneNodesToTXT")->trigger();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Не задано имя файла!"});
}
