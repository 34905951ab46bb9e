// The tools palette clicked as a person does: its categories follow the kind of the active view,
// its buttons set the tool of that view, and without a world or a view nothing happens.

#include "views/scene/ToolsPanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolButton>

#include "platform/ScriptedUserInteraction.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/CategoryButtons.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"

using W = TWorldOperations;
using S = TOperationState;
using C = TViewCursor;

namespace {

// A view of a given kind that records what the palette asks of it.
class KindView : public worldtest::RecordingMirror, public IViewCommands {
 public:
  // The base class is told only whether this is a scene window, so the editor, the plan and the
  // sheet are alike to it and differ through MirrorKind().
  KindView(TWorld& world, TMirrorKind kind) : RecordingMirror(world, kind == TMirrorKind::SceneWindow), kind_(kind) {}
  TMirrorKind MirrorKind() const override { return kind_; }
  void SetViewCursor(C c) override { cursor = c; }
  void SetViewerCursor(C c) override { viewerCursor = c; }
  void RefreshView() override { ++refreshes; }
  void FocusView() override { ++focuses; }
  void SwitchToPlan() override { ++plans; }
  void SelectCamera(int index) override { camera = index; }

  // Left empty until the palette sets a cursor, so a test can tell a cursor that was never set
  // from one that was set to some value.
  std::optional<C> cursor;
  std::optional<C> viewerCursor;
  int refreshes = 0;
  int focuses = 0;
  int plans = 0;
  // -1 means that no camera was asked for, as 1 is an index the palette really passes.
  int camera = -1;

 private:
  TMirrorKind kind_;
};

// Scripted answers plus a record of the text each question proposed. The base class answers
// through the same value, so the proposal has to be copied before the call is passed on.
class PromptLog : public platform::ScriptedUserInteraction {
 public:
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    proposals.push_back(value);
    return ScriptedUserInteraction::InputQuery(caption, prompt, value);
  }
  std::vector<std::string> proposals;
};

class ToolsPalette : public ::testing::Test {
 protected:
  ToolsPalette() {
    auto service = std::make_unique<PromptLog>();
    person = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    palette.show();
  }
  // The view is made active before the palette gets the world, because the palette folds its
  // categories by the kind of the view it finds there. Tests call this again after each change of
  // view.
  void Activate(KindView& view) {
    world.ActiveWnd = &view;
    palette.SetCurWorld(&world);
  }
  // Buttons are found by object name, the action's name followed by "Button"; the result is null
  // for an action that has no button on the palette.
  QToolButton* Button(const char* action) const {
    return palette.findChild<QToolButton*>(QString(action) + "Button");
  }
  // The assertion leaves only this helper: a missing button fails the test, but the caller goes on
  // to its next line.
  void Click(const char* action) {
    QToolButton* button = Button(action);
    ASSERT_NE(button, nullptr) << action;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool Collapsed(int category) const { return palette.CategoryButtons1->IsCollapsed(category); }

  PromptLog* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // Declared before the views and the palette, which are therefore destroyed while the world still
  // exists.
  TWorld world;
  KindView scene{world, TMirrorKind::SceneWindow};
  KindView editor{world, TMirrorKind::FloorPlanEditor};
  KindView plan{world, TMirrorKind::RawView};
  KindView sheet{world, TMirrorKind::Other};
  TToolsForm palette;
};

}  // namespace

TEST_F(ToolsPalette, HasItsCategoriesAndButtons) {
  EXPECT_EQ(palette.windowTitle(), QString::fromUtf8(" Инструменты"));
  EXPECT_TRUE(palette.windowFlags() & Qt::WindowStaysOnTopHint);
  // The order matters: the position in this table is compared with the category index, and the
  // position in each inner list with the button index.
  const std::vector<std::pair<const char*, std::vector<const char*>>> expected{
      {"Вид", {"3D", "2D"}},
      {"Редактор", {"Указатель", "Контур", "Полигон", "Редактирование вершин", "Флип"}},
      {"Помещения",
       {"Добавить комнату", "Разрезать комнату", "Объединить комнаты", "Добавить окно", "Сдвинуть стену", "Вершины"}},
      {"Свет", {}},
      {"Шум",
       {"Добавить ИШ", "Добавить РТ", "Задать поле расчета", "Задать разрез", "Добавить точку в поле",
        "Вписать объекты в поле"}},
      {"Действия", {"Дома в рельеф", "Сохранить картинку", "Топология"}},
  };
  ASSERT_EQ(palette.CategoryButtons1->CategoryCount(), 6);
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(palette.CategoryButtons1->Caption(c).toStdString(), expected[c].first);
    EXPECT_FALSE(Collapsed(c)) << "all expanded at creation";
    const auto& buttons = palette.CategoryButtons1->Buttons(c);
    // An assertion and not an expectation, since the loop below indexes the expected names by the
    // buttons found.
    ASSERT_EQ(buttons.size(), static_cast<int>(expected[c].second.size())) << expected[c].first;
    for (int b = 0; b < buttons.size(); ++b) EXPECT_EQ(buttons[b]->text().toStdString(), expected[c].second[b]);
  }
  EXPECT_FALSE(palette.Action("SetVertexEdit")->isEnabled());
  // These actions exist without a button, so other tests run them through trigger() instead of a
  // click.
  for (const char* hidden : {"SetMoveSelection", "AddDoor", "SetRasterWidth"}) {
    ASSERT_NE(palette.Action(hidden), nullptr) << hidden;
    EXPECT_EQ(Button(hidden), nullptr) << hidden;
  }
  // A caption bar collapses its category; a clicked button shows the selected colour.
  QTest::mouseClick(palette.CategoryButtons1->CaptionBar(TToolsForm::kNoise), Qt::LeftButton);
  EXPECT_TRUE(Collapsed(TToolsForm::kNoise));
  EXPECT_TRUE(palette.CategoryButtons1->CaptionBar(TToolsForm::kNoise)->text().startsWith("+"));
  Activate(scene);
  Click("SetPointer");
  EXPECT_EQ(palette.CategoryButtons1->SelectedButton(), Button("SetPointer"));
  EXPECT_TRUE(Button("SetPointer")->styleSheet().contains(TCategoryButtons::kSelectedColor.name()));
}

TEST_F(ToolsPalette, TheCategoriesFollowTheKindOfTheActiveView) {
  struct TCase {
    KindView* view;
    bool editorCollapsed;
    bool roomsCollapsed;
  };
  // Scene and editor come back after other views so that reopening is tested too: the second scene
  // must expand the editor category that the floor-plan editor collapsed, and the last editor must
  // expand the rooms that the sheet collapsed.
  const TCase cases[] = {{&scene, false, false}, {&editor, true, false}, {&scene, false, false},
                         {&plan, false, true},   {&sheet, false, true},  {&editor, true, false}};
  for (const TCase& c : cases) {
    Activate(*c.view);
    EXPECT_EQ(Collapsed(TToolsForm::kEditor), c.editorCollapsed);
    EXPECT_EQ(Collapsed(TToolsForm::kRooms), c.roomsCollapsed);
  }
}

TEST_F(ToolsPalette, AButtonSetsTheToolOfTheActiveView) {
  Activate(scene);
  // A point left over from an earlier drawing; choosing a tool must clear it, or the new line
  // would begin with it.
  world.TempPoints = {{1, 2, 0}};
  Click("SetPolyLine");
  EXPECT_EQ(scene.ActiveOperation, W::wDrawPolyline);
  EXPECT_EQ(scene.OperationState, S::osBegin);
  EXPECT_EQ(scene.cursor, C::crCross);
  EXPECT_EQ(scene.viewerCursor, C::crCross);
  EXPECT_TRUE(world.TempPoints.empty());
  EXPECT_EQ(scene.focuses, 1);
  EXPECT_EQ(scene.plans, 0);

  Activate(plan);
  // Set beforehand so that the pointer tool has something to undo.
  plan.is2D = true;
  Click("SetPointer");
  EXPECT_EQ(plan.ActiveOperation, W::wDefault);
  // The pointer is at work at once, whereas a drawing tool starts in osBegin.
  EXPECT_EQ(plan.OperationState, S::osInProcess);
  EXPECT_FALSE(plan.is2D) << "tilting works again";
  EXPECT_FALSE(plan.viewerCursor.has_value()) << "only a scene window has a viewer";
  Click("SetPolygon");
  EXPECT_EQ(plan.plans, 1) << "a plan view turns into the plan";
  palette.Action("SetMoveSelection")->trigger();
  EXPECT_EQ(plan.ActiveOperation, W::wMoveSelection);
  EXPECT_EQ(plan.cursor, C::crMultiDrag);
  // Tools of the other categories are set on any view, which ignores them.
  Click("SetAddSound");
  EXPECT_EQ(plan.ActiveOperation, W::wAddSound);
  EXPECT_EQ(plan.refreshes, 0);
  Click("Set2DScene");
  // The 2D button selects a camera only on a scene window; on the plan the recorded index stays at
  // -1.
  EXPECT_EQ(plan.camera, -1);
  Activate(scene);
  Click("Set2DScene");
  EXPECT_EQ(scene.camera, 1);
  Click("SetRoomWallShift");
  EXPECT_EQ(scene.viewerCursor, C::crRWShift);
}

TEST_F(ToolsPalette, CuttingARoomDependsOnTheView) {
  struct TCase {
    KindView* view;
    const char* action;
    W expected;
  };
  // The same action ends differently by view: CutRoom draws a polyline on the editor, starts
  // wRoomEdit on the scene and leaves the plan at wDefault.
  const TCase cases[] = {{&editor, "CutRoom", W::wDrawPolyline}, {&scene, "CutRoom", W::wRoomEdit},
                         {&plan, "CutRoom", W::wDefault},        {&editor, "SetPolyLine", W::wDrawPolyline},
                         {&editor, "AddWindow", W::wDrawLine},   {&plan, "AddWindow", W::wDefault}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.action);
    // Reset for each case, so that a refusal shows as wDefault and not as the tool left by an
    // earlier case.
    c.view->ActiveOperation = W::wDefault;
    Activate(*c.view);
    // The category may be collapsed for this view: the action runs as its button would.
    palette.Action(c.action)->trigger();
    EXPECT_EQ(c.view->ActiveOperation, c.expected);
  }
  // The plan is still the active view here, from the last case of the table.
  palette.Action("AddDoor")->trigger();
  EXPECT_EQ(plan.ActiveOperation, W::wDefault) << "a door only on the floor-plan editor";
  Activate(editor);
  // The editor still has wDrawLine from its AddWindow case; without this reset the check of the
  // door would pass even if the action did nothing.
  editor.ActiveOperation = W::wDefault;
  palette.Action("AddDoor")->trigger();
  EXPECT_EQ(editor.ActiveOperation, W::wDrawLine);
  EXPECT_TRUE(person->proposals.empty()) << "the editor asks no width";
}

TEST_F(ToolsPalette, AWindowOnTheSceneAsksItsWidth) {
  Activate(scene);
  // A width of 0 counts as not chosen yet, and the question then proposes 2.
  world.Params.GlobalGapWidth = 0;
  person->QueueInput(std::string("1.25"));
  Click("AddWindow");
  EXPECT_EQ(person->proposals.back(), "2");
  EXPECT_EQ(world.Params.GlobalGapWidth, 1.25);
  EXPECT_EQ(scene.ActiveOperation, W::wGapEdit);

  // Cleared so that the next check proves the unreadable answer did not start the tool. The width
  // accepted before, 1.25, must also survive it.
  scene.ActiveOperation = W::wDefault;
  person->QueueInput(std::string("широко"));
  Click("AddWindow");
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Неправильный формат числа! Повторите!"});
  EXPECT_EQ(scene.ActiveOperation, W::wDefault);
  EXPECT_EQ(world.Params.GlobalGapWidth, 1.25);

  person->QueueInput(std::nullopt);  // Cancel keeps the shown width
  Click("AddWindow");
  EXPECT_EQ(person->proposals.back(), "1.25");
  EXPECT_EQ(world.Params.GlobalGapWidth, 1.25);
  // Cancelling does not call the tool off: it starts with the stored width, unlike after an
  // unreadable number.
  EXPECT_EQ(scene.ActiveOperation, W::wGapEdit);
}

TEST_F(ToolsPalette, TheRasterToolNeedsASelectedRaster) {
  Activate(scene);
  palette.Action("SetRasterWidth")->trigger();
  EXPECT_EQ(person->Messages(), std::vector<std::string>{"Сперва необходимо выделить растр в инспекторе объектов!"});
  EXPECT_EQ(scene.ActiveOperation, W::wDefault);
  TGLSRaster raster("plan.jpg", &world);
  world.LastSelected = &raster;
  palette.Action("SetRasterWidth")->trigger();
  EXPECT_EQ(scene.ActiveOperation, W::wRasterSetCoord);
  EXPECT_EQ(scene.viewerCursor, C::crCross);
  // The raster is a local and dies before the fixture's world, so the world must not keep pointing
  // at it.
  world.LastSelected = nullptr;
}

TEST_F(ToolsPalette, WithoutAWorldOrAViewNothingHappens) {
  Activate(scene);
  // The two missing parts are tried one at a time: first a world without an active view, then no
  // world while the view is active again.
  world.ActiveWnd = nullptr;
  Click("SetPolyLine");
  palette.SetCurWorld(nullptr);
  world.ActiveWnd = &scene;
  for (const char* action : {"SetPolyLine", "AddWindow", "CheckTopology", "KillBoundTriangles"}) Click(action);
  EXPECT_EQ(scene.ActiveOperation, W::wDefault);
  EXPECT_EQ(scene.focuses, 0);
  EXPECT_TRUE(person->proposals.empty());
}
