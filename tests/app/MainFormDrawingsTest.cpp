// DXF drawings through the main window: a drawing loaded into the active project, the drawings a
// project names read back when it opens and kept when it is saved, a new project on a drawing
// and the export commands with their file dialogs.

#include <gtest/gtest.h>

#include <QAction>

#include "app/DXFCommands.h"
#include "app/MainFormTestSupport.h"
#include "exchange/DXFObject.h"
#include "platform/XmlDocument.h"

namespace {

using namespace mainformtest;

// A drawing of two layers with header extents (0, 0)-(80, 80) and a line on each layer.
const char* const kTwoLayerDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n80\n20\n80\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nWalls\n10\n0\n20\n0\n30\n0\n11\n80\n21\n80\n31\n0\n"
    "0\nLINE\n8\nRoads\n10\n10\n20\n10\n30\n0\n11\n70\n21\n10\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

class MainFormDrawings : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }

  std::string WriteDrawing(const fs::path& path) {
    WriteText(path, kTwoLayerDrawing);
    return path.string();
  }
};

// A project whose drawing moved with it is opened with the drawing found beside it, its layers
// shown as stored (the stored names upper-cased by an older version); a drawing found nowhere is
// told at the end and both references are written back when the project is saved.
TEST_F(MainFormDrawings, AProjectOpensWithItsDrawingsAndSavesThemBack) {
  const std::string drawing = WriteDrawing(projects / "plan.dxf");
  const std::string layer = "<LinesVisible>-1</LinesVisible><ArcsVisible>-1</ArcsVisible>"
                            "<CirclesVisible>-1</CirclesVisible><SplinesVisible>-1</SplinesVisible>"
                            "<TextsVisible>-1</TextsVisible>";
  const std::string project = WriteSmallProject(
      "with-drawing", "<Name>Чертёж</Name><DXFs><DXF><FileName>C:\\work\\old\\plan.dxf</FileName>"
                      "<visible>-1</visible><CubeShift>1:2:3</CubeShift>"
                      "<Layer><LayerName>WALLS</LayerName><visible>0</visible>" + layer + "</Layer>"
                      "<Layer><LayerName>ROADS</LayerName><visible>-1</visible>" + layer + "</Layer></DXF>"
                      "<DXF><FileName>D:\\lost.dxf</FileName><visible>-1</visible><CubeShift>0:0:0</CubeShift></DXF>"
                      "</DXFs>");
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* world = form->ActiveWorld;
  ASSERT_EQ(world->DXFList.size(), 1U);
  const TDXFObject& loaded = *world->DXFList[0];
  EXPECT_EQ(loaded.Topo.FileName, drawing);
  EXPECT_TRUE(loaded.Visible);
  EXPECT_EQ(loaded.CubeShift, MakeXYZ(1, 2, 3));
  ASSERT_EQ(loaded.Layers.size(), 2U);
  EXPECT_FALSE(loaded.Layers[0].Visible);
  EXPECT_TRUE(loaded.Layers[1].Visible);
  EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kMissingDrawings) + "lost.dxf\n\r"});

  ASSERT_TRUE(form->SaveProjectExecute());
  platform::XmlDocument saved;
  ASSERT_TRUE(saved.LoadFile(project));
  std::vector<std::string> names;
  for (platform::XmlElement dxf : saved.DocumentElement().FirstChild("DXFs").Children()) {
    names.emplace_back(dxf.FirstChild("FileName").Text());
  }
  // The drawing found beside the project is stored by its name there; the lost one as it was read.
  EXPECT_EQ(names, (std::vector<std::string>{"plan.dxf", "D:\\lost.dxf"}));
  const platform::XmlElement walls = saved.DocumentElement().FirstChild("DXFs").FirstChild("DXF").FirstChild("Layer");
  EXPECT_EQ(walls.FirstChild("LayerName").Text(), "Walls");
  EXPECT_EQ(walls.FirstChild("visible").Text(), "0");
}

// Every kind switch of a drawing's layer, points and 3D faces too, is as the person left it after
// the project is saved, closed and opened again.
TEST_F(MainFormDrawings, TheKindSwitchesOfADrawingsLayersAreKeptByTheProject) {
  WriteDrawing(projects / "plan.dxf");
  const std::string project = WriteSmallProject(
      "switches", "<Name>Чертёж</Name><DXFs><DXF><FileName>plan.dxf</FileName><visible>-1</visible>"
                  "<CubeShift>0:0:0.1</CubeShift></DXF></DXFs>");
  ASSERT_TRUE(form->OpenWorld(project));
  ASSERT_EQ(form->ActiveWorld->DXFList.size(), 1U);
  TDXFObject& drawing = *form->ActiveWorld->DXFList[0];
  ASSERT_EQ(drawing.Layers.size(), 2U);
  for (const TLayer& layer : drawing.Layers) {
    EXPECT_TRUE(layer.DXFPointsVisible) << "shown when the project does not say";
    EXPECT_TRUE(layer.Faces3DVisible);
  }
  drawing.Layers[0].DXFPointsVisible = false;
  drawing.Layers[0].Faces3DVisible = false;
  drawing.Layers[1].TextsVisible = false;
  ASSERT_TRUE(form->SaveProjectExecute());
  form->CloseWorld(form->ActiveWorld);
  ASSERT_EQ(form->WorldsList.Count(), 0);

  ASSERT_TRUE(form->OpenWorld(project));
  ASSERT_EQ(form->ActiveWorld->DXFList.size(), 1U);
  const TDXFObject& again = *form->ActiveWorld->DXFList[0];
  ASSERT_EQ(again.Layers.size(), 2U);
  EXPECT_FALSE(again.Layers[0].DXFPointsVisible);
  EXPECT_FALSE(again.Layers[0].Faces3DVisible);
  EXPECT_TRUE(again.Layers[0].TextsVisible);
  EXPECT_TRUE(again.Layers[1].DXFPointsVisible);
  EXPECT_TRUE(again.Layers[1].Faces3DVisible);
  EXPECT_FALSE(again.Layers[1].TextsVisible);
}

// "Новый проект" on a drawing: the bounds are the drawing's box widened by 10 m; the drawing is
// the world's first underlay. Yes with the file dialog cancelled leads to the plan dialog.
TEST_F(MainFormDrawings, ANewProjectOnADrawingTakesItsBoxAndAnUnreadableOneOpensNothing) {
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(WriteDrawing(projects / "base.dxf"));
  form->Action("Action1")->trigger();
  ASSERT_EQ(form->WorldsList.Count(), 1);
  TWorld* world = form->ActiveWorld;
  EXPECT_EQ(world->Name, "Проект 1");
  ASSERT_EQ(world->DXFList.size(), 1U);
  EXPECT_TRUE(world->DXFList[0]->Visible);
  EXPECT_EQ(world->BoundBox[0].x, -10);
  EXPECT_EQ(world->BoundBox[0].y, -10);
  EXPECT_EQ(world->BoundBox[1].x, 90);
  EXPECT_EQ(world->BoundBox[1].y, 90);
  EXPECT_FALSE(world->Saved);
  const auto questions = person->FileNameQuestions();
  ASSERT_EQ(questions.size(), 1U);
  EXPECT_EQ(questions[0].filter, kDXFOpenFilter);

  WriteText(projects / "broken.dxf", "AutoCAD Binary DXF\r\n");
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName((projects / "broken.dxf").string());
  form->Action("Action1")->trigger();
  EXPECT_EQ(form->WorldsList.Count(), 1) << "no world for a drawing that cannot be read";
  EXPECT_EQ(Messages().back(), std::string(kBaseDrawingUnreadable) + "\n\r" + kDXFBinaryNotSupported);
}

// The drawing commands run from their actions: the open dialog of "Загрузить .DXF файл" adds
// the drawing; the save dialogs write the chosen files and leave the overwrite question to the
// writer, so a person replacing a drawing is asked once.
TEST_F(MainFormDrawings, TheDrawingActionsAskForTheirFilesAndAct) {
  person->QueueFileName(WriteDrawing(projects / "a.dxf"));
  form->Action("LoadDXF")->trigger();
  EXPECT_EQ(Messages(), std::vector<std::string>{kLoadDXFNeedsProject});

  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("small")));
  person->QueueFileName(WriteDrawing(projects / "a.dxf"));
  person->QueueAnswer(platform::Answer::No);
  form->Action("LoadDXF")->trigger();
  ASSERT_EQ(form->ActiveWorld->DXFList.size(), 1U);

  const fs::path exported = projects / "export.dxf";
  person->QueueFileName(exported.string());
  form->Action("ExportWorldToDXF")->trigger();
  EXPECT_TRUE(fs::exists(exported));
  person->QueueFileName((projects / "sun.dxf").string());
  form->Action("ExportInsolationToDXF")->trigger();
  EXPECT_TRUE(fs::exists(projects / "sun.dxf"));
  person->QueueFileName((projects / "isolines.dxf").string());
  person->QueueAnswer(platform::Answer::No);
  form->Action("DXFSaveAs")->trigger();
  EXPECT_TRUE(fs::exists(projects / "isolines.dxf"));
  const auto questions = person->FileNameQuestions();
  ASSERT_EQ(questions.size(), 5U);
  EXPECT_EQ(questions[1].kind, platform::FileNameQuestion::Kind::Open);
  for (std::size_t k = 2; k < questions.size(); ++k) {
    EXPECT_EQ(questions[k].kind, platform::FileNameQuestion::Kind::Save);
    EXPECT_FALSE(questions[k].confirmOverwrite) << "the writer asks before it replaces a file, the dialog does not";
  }
  EXPECT_EQ(questions[2].filter, kDXFSaveFilter);
  EXPECT_EQ(questions[2].defaultExt, kDXFExtension);
  EXPECT_EQ(questions[3].filter, "") << "the diagrams' dialog has no filter";
}

}  // namespace
