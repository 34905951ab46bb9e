// Links, dragged rectangles, raster scaling and facade lines by mouse, driven through the real
// viewer widget: the refusals and the question of a link, a point source moved onto the facade,
// the plan-bounds dialog of a drag, a raster doubled by a measured segment, and a facade line
// made by the second click on the same facade.
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>

#include "noise/model/MicrofsGrid.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/drawings/editor/GDIPTests.h"
#include "views/kit/ValueListEditor.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "views/scene/SceneEditTestSupport.h"
#include "world/Rasters.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/selection/WorldSelection.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using scenetest::Near;

// Each test here fills the world of the base fixture, calls Open, selects the object to act on,
// picks a tool and then clicks or drags at world points. Answers to questions and typed lengths
// are queued on the scripted person before the mouse action that asks for them. The outcome is
// read back from three places: the links and geometry in the world, the tool and state of the
// form, and the messages the person was shown.
class SceneEditLinkTest : public scenetest::SceneEditTest {
 protected:
  // A click on the south facade (y = 0) of a building at x, seen from the south.
  void ClickSouthFacade(double x) {
    // The eye stands 50 m south of the wall at the height of the clicked point, so the line of
    // sight through (x, -1, 5) runs straight north and meets the facade at (x, 0, 5). The x must
    // lie within the building's span, or the line passes it by.
    viewer->eye = MakeXYZ(x, -50, 5);
    ClickAt(MakeXYZ(x, -1, 5));
  }
  // With no message shown yet this gives an empty string, so a comparison fails plainly instead of
  // calling back() on an empty list.
  std::string LastMessage() const { return person->Messages().empty() ? "" : person->Messages().back(); }
  // Makes the child a child of the parent, as a link does.
  static void Attach(TBody& child, TBody& parent) {
    // A link is stored on both sides, in the child's ParentBody and in the parent's ChildBodyes,
    // and the two must agree. Nothing is removed from a former parent here, so use it on a child
    // that has none.
    child.ParentBody = &parent;
    child.KeepParentBody = true;
    parent.ChildBodyes.push_back(&child);
  }
};

TEST_F(SceneEditLinkTest, ABuildingIsNotLinkedToItselfItsChildItsParentOrInACycle) {
  TBody* a = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  TBody* b = tracetest::AddBuilding(world, MakeXYZ(30, 0, 0), MakeXYZ(50, 10, 12));
  TBody* c = tracetest::AddBuilding(world, MakeXYZ(60, 0, 0), MakeXYZ(80, 10, 12));
  // The two calls make a chain: a is the parent of b and b is the parent of c. One world thus
  // holds a direct child, a direct parent and a grandchild for the cases below.
  Attach(*b, *a);
  Attach(*c, *b);
  Open();
  struct Case {
    TBody* selected;
    double target;
    const char* message;
  };
  // The target is the x of the click: 10 falls on a (0 to 20), 40 on b (30 to 50) and 70 on c (60
  // to 80). The last two cases join the ends of the chain, once from a to its grandchild c and
  // once from c to a.
  for (const Case& k : {Case{a, 10, "Сооружение нельзя прикрепить к самому себе!"},
                        Case{a, 40, "Сооружения уже связаны! Выбранное сооружение является подчинённым!"},
                        Case{b, 10, "Сооружения уже связаны! Выбранное сооружение является главным!"},
                        Case{a, 70, "Циклическая ссылка! Связь не может быть установлена!"},
                        Case{c, 10, "Циклическая ссылка! Связь не может быть установлена!"}}) {
    SCOPED_TRACE(k.message);
    AddToSelection(world, k.selected, false, true);
    // A refusal puts the form back to wDefault, as checked at the end of the loop, so the link
    // tool has to be picked again for each case.
    Tool(Op::wLink);
    ClickSouthFacade(k.target);
    EXPECT_EQ(LastMessage(), k.message);
    EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  }
  EXPECT_EQ(person->PendingAnswers(), 0);
  // After five refusals the chain is just as Attach left it. Comparing the whole child list also
  // catches b being entered a second time.
  EXPECT_EQ(b->ParentBody, a);
  EXPECT_EQ(c->ParentBody, b);
  EXPECT_EQ(a->ParentBody, nullptr);
  EXPECT_EQ(a->ChildBodyes, std::vector<TBody*>{b});
}

TEST_F(SceneEditLinkTest, ABuildingIsLinkedOnlyAfterYesAndLeavesItsOldParent) {
  TBody* a = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  TBody* b = tracetest::AddBuilding(world, MakeXYZ(30, 0, 0), MakeXYZ(50, 10, 12));
  TBody* d = tracetest::AddBuilding(world, MakeXYZ(60, 20, 0), MakeXYZ(80, 30, 12));
  a->Name = "Дом 1";
  // d starts as a child of b, so linking it to a has to take it out of one child list as well as
  // put it into another.
  Attach(*d, *b);
  Open();
  AddToSelection(world, d, false, true);
  // The flag is raised by hand so that its fall can be seen after the click.
  world.Saved = true;
  Tool(Op::wLink);
  // The question comes up while the click is being handled, so the answer has to be waiting
  // beforehand.
  person->QueueAnswer(platform::Answer::No);
  ClickSouthFacade(10);
  ASSERT_FALSE(person->Shown().empty());
  EXPECT_EQ(person->Shown().back().text,
            "Будет произведена связь с сооружением: \"Дом 1\"\n\rПодтвердите операцию.");
  EXPECT_EQ(d->ParentBody, b);
  // After No the link tool remains active, which is why the second click below needs no new call
  // of Tool. After Yes it ends.
  EXPECT_EQ(form->ActiveOperation, Op::wLink);
  // The world already counts as changed here, although the answer was No and d still belongs to b.
  EXPECT_FALSE(world.Saved);
  person->QueueAnswer(platform::Answer::Yes);
  ClickSouthFacade(10);
  EXPECT_EQ(d->ParentBody, a);
  EXPECT_TRUE(d->KeepParentBody);
  // The move is complete on both sides: a lists d exactly once and b lists nothing.
  EXPECT_EQ(a->ChildBodyes, std::vector<TBody*>{d});
  EXPECT_TRUE(b->ChildBodyes.empty());
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
}

TEST_F(SceneEditLinkTest, APointSourceMovesOntoTheFacadeALineSourceOnlyEndsTheTool) {
  TBody* a = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  Open();
  auto made = std::make_unique<TSoundObj>(&world);
  made->SetPointGeometry(MakeXYZ(60, 60, 1));
  // The pointer is moved into the call, so from here on the source is reached through the returned
  // raw pointer.
  TSoundObj* s = world.SoundCommander->AddSoundToList(std::move(made));
  AddToSelection(world, s, false, true);
  Tool(Op::wLink);
  person->QueueAnswer(platform::Answer::Yes);
  ClickSouthFacade(10);
  // The line of sight meets the wall at (10, 0, 5). The source is set 0.1 m out from there along
  // the outward direction (0, -1, 0), so y = 0 - 0.1 = -0.1. The 0.1 is also what ParentDeltaShift
  // keeps.
  EXPECT_TRUE(Near(s->PointGeometry()->pnt, MakeXYZ(10, -0.1, 5), 1e-9));
  EXPECT_EQ(s->ParentBody, a);
  EXPECT_EQ(a->LinkedSounds, std::vector<TSoundObj*>{s});
  EXPECT_TRUE(Near(s->Direction, MakeXYZ(0, -1, 0), 1e-9));
  EXPECT_EQ(s->ParentDeltaShift, 0.1);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  // The same, already linked object becomes a line source by changing its kind alone. No answer is
  // queued for the click that follows.
  s->GeomTip = kSoundLine;
  Tool(Op::wLink);
  ClickSouthFacade(15);
  EXPECT_EQ(person->PendingAnswers(), 0);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  // The anchor is still at x = 10 from the first click. Had the second click linked again, it
  // would have moved to x = 15.
  EXPECT_TRUE(Near(s->ParentPoint, MakeXYZ(10, 0, 5), 1e-9));
}

// The open properties dialog of a source or point linked by a click shows its new parent at once.
TEST_F(SceneEditLinkTest, AnOpenDialogOfTheLinkedSourceOrPointShowsItsNewParent) {
  TBody* a = tracetest::AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(20, 10, 12));
  a->Name = "Дом 1";
  Open();
  // Finds the value in column 1 by the caption in column 0, taking the first match. A missing row
  // gives a text of its own, so a failure tells it apart from a row with an empty value.
  const auto valueOf = [](const ValueListEditor& editor, const std::string& key) {
    for (int row = 0; row < editor.RowCount(); ++row)
      if (editor.CellText(0, row) == key) return editor.CellText(1, row);
    return std::string("(no row)");
  };
  auto made = std::make_unique<TSoundObj>(&world);
  made->SetPointGeometry(MakeXYZ(60, 60, 1));
  TSoundObj* s = world.SoundCommander->AddSoundToList(std::move(made));
  // The dialog is opened before the link exists, so it first shows no parent and has to be
  // refreshed by the click itself. QPointer turns null if the form is deleted meanwhile.
  QPointer<TSoundObjPropsForm> soundDialog = TSoundObjPropsForm::OpenSoundProps(*s, nullptr);
  ASSERT_NE(soundDialog, nullptr);
  EXPECT_EQ(valueOf(*soundDialog->PointGeometryEditor, "Родительский объект"), "нет");
  AddToSelection(world, s, false, true);
  Tool(Op::wLink);
  person->QueueAnswer(platform::Answer::Yes);
  ClickSouthFacade(10);
  // The link is asserted first, so a failure in the next lines can mean a stale dialog and not a
  // link that never happened.
  ASSERT_EQ(s->ParentBody, a);
  EXPECT_EQ(valueOf(*soundDialog->PointGeometryEditor, "Родительский объект"), "Дом 1");
  EXPECT_EQ(valueOf(*soundDialog->PointGeometryEditor, "Поддерживать связь"), "Да");

  // The same sequence for a calculation point, whose dialog keeps its rows in ItemsEditor.
  TMicrofObj* m = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
  m->Coord = MakeXYZ(60, 60, 1.5);
  QPointer<TMicrofObjPropsForm> pointDialog = TMicrofObjPropsForm::OpenMicrof(*m);
  ASSERT_NE(pointDialog, nullptr);
  EXPECT_EQ(valueOf(*pointDialog->ItemsEditor, "Родительский объект"), "нет");
  AddToSelection(world, m, false, true);
  Tool(Op::wLink);
  person->QueueAnswer(platform::Answer::Yes);
  ClickSouthFacade(12);
  ASSERT_EQ(m->ParentBody, a);
  EXPECT_EQ(valueOf(*pointDialog->ItemsEditor, "Родительский объект"), "Дом 1");
  soundDialog->close();
  pointDialog->close();
  // A deletion put off by close() waits for an event loop, and the test does not return to one.
  // Sending these events by hand lets it happen while s and m still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SceneEditLinkTest, ADragOfTheWorldRectangleFillsThePlanDialogAndAShortOneOpensNothing) {
  tracetest::AddReliefBlock(world, 20, 30, 50, 60, 1, 1, -5, [](double, double) { return 0; });
  Open();
  int shown = 0;
  std::vector<std::string> texts;
  // The hook receives the dialog in place of a person. It copies the four fields in the order
  // Xmin, Ymin, Xmax, Ymax and presses BitBtn1, after which the bounds reach the world.
  form->Dialogs.PlanBounds = [&](TNewPlanCoordDlgForm& dialog) {
    ++shown;
    for (QLineEdit* e : {dialog.XminEdit, dialog.YminEdit, dialog.XmaxEdit, dialog.YmaxEdit})
      texts.push_back(e->text().toStdString());
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  };
  Tool(Op::wAddWorldRec);
  // This drag covers 0.05 by 0.08 m, which is too short to count. The tool stays picked, so the
  // real drag below follows without another call of Tool.
  Press(At(MakeXYZ(10, 10, 0)));
  Move(At(MakeXYZ(10.05, 10.08, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(10.05, 10.08, 0)));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(form->ActiveOperation, Op::wAddWorldRec);
  // A drag from outside the world box is taken too, whichever way it runs.
  Press(At(MakeXYZ(160, 70, 0)));
  Move(At(MakeXYZ(10, 20, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(10, 20, 0)));
  EXPECT_EQ(shown, 1);
  // The corners are sorted axis by axis: the drag ran from (160, 70) to (10, 20), yet the minimum
  // is (10, 20) and the maximum (160, 70).
  EXPECT_EQ(texts, (std::vector<std::string>{"10.00", "20.00", "160.00", "70.00"}));
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
  EXPECT_NEAR(world.BoundBox[0].x, 10, 1e-9);
  EXPECT_NEAR(world.BoundBox[0].y, 20, 1e-9);
  // The width is 160 - 10 = 150 m against a dragged depth of 50 m. The larger side is laid off
  // from the lower corner, so the upper y becomes 20 + 150 = 170.
  EXPECT_NEAR(world.BoundBox[1].x, 160, 1e-9);
  // The world keeps its box square.
  EXPECT_NEAR(world.BoundBox[1].y, 170, 1e-9);
}

TEST_F(SceneEditLinkTest, ARectangleDraggedInTheWorldOpensItsSketchOnADrawingSheet) {
  Open();
  const auto sheets = [this] { return form->findChildren<TGDIPTestsForm*>().size(); };
  Tool(Op::wAddRect);
  // Too short, then begun outside the world box: no sketch, the tool stays.
  Press(At(MakeXYZ(10, 10, 0)));
  Move(At(MakeXYZ(10.05, 10.05, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(10.05, 10.05, 0)));
  // The end of this drag lies inside the box, but its start at x = -60 does not, and that is
  // enough to refuse it. The world rectangle tool accepts such a start.
  Press(At(MakeXYZ(-60, 10, 0)));
  Move(At(MakeXYZ(40, 50, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(40, 50, 0)));
  EXPECT_EQ(sheets(), 0);
  EXPECT_EQ(form->ActiveOperation, Op::wAddRect);
  EXPECT_EQ(form->OperationState, St::osBegin);
  // Both corners are inside now. The press alone moves the state to osInProcess, and the sheet
  // appears with the release, although the drag runs down and to the left.
  Press(At(MakeXYZ(40, 50, 0)));
  EXPECT_EQ(form->OperationState, St::osInProcess);
  Move(At(MakeXYZ(10, 20, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(10, 20, 0)));
  ASSERT_EQ(sheets(), 1u);
  TGDIPTestsForm* sheet = form->findChildren<TGDIPTestsForm*>().front();
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_NE(sheet->Editor.Sheet(), nullptr);
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
}

TEST_F(SceneEditLinkTest, ARasterIsScaledByTheLengthTypedForTheSegmentAndOnlyByAUsableOne) {
  Open();
  world.Textures.push_back(std::make_unique<TGLSRaster>("plan.png", &world));
  TGLSRaster* raster = world.Textures.back().get();
  raster->RealWidth = 40;
  raster->RealHeight = 30;
  AddToSelection(world, raster, false, true);
  Tool(Op::wRasterSetCoord);
  // One case is the second click, the text typed for the length (nullopt means the input was
  // cancelled) and the width expected afterwards. The cases share one raster, so each starts from
  // the width the previous one left.
  struct Case {
    TXYZ second;
    std::optional<std::string> typed;
    double width;
  };
  // A segment of 50 m in plan (the heights do not count).
  for (const Case& c : {Case{MakeXYZ(30, 40, 9), "100", 80}, Case{MakeXYZ(30, 40, 0), "abc", 80},
                        Case{MakeXYZ(30, 40, 0), "0", 80}, Case{MakeXYZ(30, 40, 0), std::nullopt, 80},
                        Case{MakeXYZ(0, 0, 0), "100", 80}, Case{MakeXYZ(30, 40, 0), "25", 40}}) {
    // The clicks (0, 0) and (30, 40) are 50 m apart. Typing 100 doubles the width from 40 to 80;
    // the four unusable cases leave 80; typing 25 halves it to 40.
    person->QueueInput(c.typed);
    ClickAt(MakeXYZ(0, 0, 0));
    EXPECT_EQ(form->OperationState, St::osInProcess);
    ClickAt(c.second);
    // The input is used up in every case, so the length is asked for even when both clicks fall on
    // one point and the segment has no length to divide by.
    EXPECT_EQ(person->PendingInputs(), 0);
    EXPECT_NEAR(raster->RealWidth, c.width, 1e-9);
    EXPECT_NEAR(raster->RealHeight, c.width * 0.75, 1e-9);
    EXPECT_TRUE(form->WndTempPoints.empty());
    EXPECT_EQ(form->OperationState, St::osBegin);
    // The tool stays active and starts afresh with no points, usable length or not, which is what
    // lets the loop go on without picking it again.
    EXPECT_EQ(form->ActiveOperation, Op::wRasterSetCoord);
  }
}

TEST_F(SceneEditLinkTest, TheFirstClickPicksTheFacadeAndTheSecondMakesItsLineOfPoints) {
  const TAXYZ outline = {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 10, 0), MakeXYZ(0, 10, 0)};
  TBody* house = world.AddSimpleHouse(0, 12, 90, outline, "Дом");
  ASSERT_NE(house, nullptr);
  Open();
  std::vector<TMicrofsLine*> opened;
  // The hook notes which line it is given. Comparing that pointer with the one in the world later
  // shows that the dialog edits the stored line and not a copy.
  form->Dialogs.MicrofsLine = [&](TMicrofsLine& line) { opened.push_back(&line); };
  Tool(Op::wAddWallLine);
  ClickSouthFacade(10);
  // The first click selects the wall itself, not the house. The cast gives null for another kind
  // of object, so the assert guards the uses of wall below.
  auto* wall = dynamic_cast<TWall*>(world.LastSelected);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->ParentBody, house);
  EXPECT_TRUE(world.MicrofLines.empty());
  // The eye is still where ClickSouthFacade put it, so the pointer rests on the same facade. The
  // wall is 20 m long and x = 10 is its middle, so the shift is 10.00 from either end.
  Move(At(MakeXYZ(10, -1, 5)));
  EXPECT_NE(form->HintText.find("Сдвиг от края фасада: 10.00 м"), std::string::npos);
  ClickSouthFacade(10);
  ASSERT_EQ(world.MicrofLines.size(), 1u);
  EXPECT_EQ(opened, std::vector<TMicrofsLine*>{world.MicrofLines[0].get()});
  EXPECT_EQ(world.MicrofLines[0]->Wall(), wall);
  EXPECT_NEAR(world.MicrofLines[0]->LeftShift(), 10, 1e-6);
}

}  // namespace
