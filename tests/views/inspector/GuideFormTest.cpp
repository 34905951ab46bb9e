// The object tree window on the sample district, driven with clicks and keys on the tree and the
// inspector. Set HG_GRAB_DIR to keep a picture of the window.

#include "views/inspector/GuideForm.h"
#include "views/kit/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "examples/DistrictSampleSupport.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestPaths.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/AgregatsData.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuidePages.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/Wall.h"
#include "world/selection/WorldSelection.h"

namespace {

// Checks the object tree window against the sample district: a click, key or drop on the tree must
// show up in the world, the inspector sheet and the window's pages alike. Tests find a node in the
// tree model by its object or caption, turn it into a row index of the view, and let the driver
// open its parents, scroll to it and click. The world is shared by the window and the recording
// scene, so both must be gone before it goes. Tests that add, rename or delete objects in code
// refill the tree before they look for the change there.
class GuideFormTest : public testsupport::ReferenceDatabaseTest {
 protected:
  // A failed ASSERT here ends the set-up and the test's body is not run. The steps build on one
  // another: the noise tables are read once the database copy is connected, the scripted services
  // stand before the window is made, and the world exists before the scene and the window that
  // refer to it.
  void SetUp() override {
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    services = std::make_unique<platform::ScopedMainWindowServices>(std::make_unique<platform::RecordingMainWindow>());
    userInteraction =
        std::make_unique<platform::ScopedUserInteraction>(std::make_unique<platform::ScriptedUserInteraction>());
    world = testsupport::OpenDistrictSample();
    ASSERT_NE(world, nullptr);
    // Clears whatever the opened sample left as the last selected object, so that a later check of
    // LastSelected speaks of the test's own click.
    world->LastSelected = nullptr;
    scene = std::make_unique<worldtest::RecordingMirror>(*world, true);
    // The widths 360 and 130 come back later: 130 is the caption width the first test expects, and
    // the windows other tests build for themselves take the same pair.
    form = inspectortest::ShowGuideForm(*world, scene.get(), 360, 130, QSize(360, 800));
  }
  // The window goes first, as its model points to the world and was filled for the scene; then the
  // scene, made over the world; then the world. This also runs after a failed set-up, when some of
  // the pointers are still null, and resetting a null unique_ptr does nothing.
  void TearDown() override {
    form.reset();
    scene.reset();
    world.reset();
  }

  // Walks the model's nodes in their order and gives the row of the first match, whether or not
  // its branch is open. Without a match the index is invalid, so callers check isValid() or leave
  // that to Click. A plain QModelIndex is not kept up to date when rows change: search again after
  // a refill, or hold a QPersistentModelIndex.
  QModelIndex Item(const std::function<bool(const TGuideNode&)>& match) const {
    for (TGuideNode* node : form->Model().AllNodes())
      if (match(*node)) return form->TreeView1()->IndexOf(node);
    return {};
  }
  QModelIndex ItemCaptioned(const std::string& prefix) const {
    // rfind with position 0 can match at the start alone, so this is a prefix test: "Строения ("
    // finds the folder whatever count follows the bracket.
    return Item([&](const TGuideNode& n) { return n.Caption.rfind(prefix, 0) == 0; });
  }
  // Clicks on an item's caption, as a person does, with or without Ctrl.
  void Click(const QModelIndex& item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on, marked as
    // failed.
    ASSERT_TRUE(item.isValid());
    inspectortest::ClickGuideItem(*form->TreeView1(), item, modifiers);
  }
  TGuideNode* NodeOf(const QModelIndex& item) const { return form->TreeView1()->NodeOf(item); }
  void Grab(const QString& name) {
    inspectortest::GrabToDir(*form, name);
  }

  // Members are destroyed in reverse order, so the two service scopes, declared first, outlast the
  // world, the scene and the window.
  std::unique_ptr<platform::ScopedMainWindowServices> services;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  std::unique_ptr<TWorld> world;
  std::unique_ptr<worldtest::RecordingMirror> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(GuideFormTest, TheDistrictFillsTheTreeUnderItsFolders) {
  GuideTreeView* tree = form->TreeView1();
  ASSERT_EQ(tree->model()->rowCount(), 1);
  const QModelIndex root = tree->model()->index(0, 0);
  EXPECT_EQ(root.data().toString(), "Проект");
  EXPECT_TRUE(tree->isExpanded(root));
  const std::size_t sounds = world->SoundCommander->Sounds.size();
  ASSERT_GT(sounds, 0u);
  // The folder's caption carries the number of sources, so with 7 of them the row looked for
  // starts with "Источники шума (7)". A folder that lost or doubled a source would not be found.
  const QModelIndex soundsFolder = ItemCaptioned("Источники шума (" + std::to_string(sounds) + ")");
  ASSERT_TRUE(soundsFolder.isValid());
  EXPECT_EQ(soundsFolder.parent().data().toString(), "Акустика");
  EXPECT_TRUE(ItemCaptioned("Строения (").isValid());
  EXPECT_TRUE(ItemCaptioned("Расчётные точки (").isValid());
  EXPECT_TRUE(ItemCaptioned("Поля (").isValid());
  EXPECT_EQ(form->windowTitle(), "Указатель");
  EXPECT_EQ(form->PageControl1()->tabText(0), "Объекты");
  EXPECT_EQ(form->PageControl1()->tabText(1), "Топооснова");
  EXPECT_EQ(form->ValueListEditor1()->horizontalHeaderItem(0)->text(), "Наименование");
  // The setting's width, widened for the sheet's captions where they need it.
  EXPECT_EQ(form->ValueListEditor1()->ChosenCaptionWidth(), 130);
  EXPECT_GE(form->ValueListEditor1()->columnWidth(0), 130);
  Grab("guide-form.png");
}

TEST_F(GuideFormTest, ClicksShowSheetsAndCtrlSelectsTwoNodes) {
  ASSERT_FALSE(world->Nets.empty());
  // Found by the object's address and not by its caption, since names in the sample need not be
  // unique.
  const QModelIndex grid = Item([&](const TGuideNode& n) { return n.Object == world->Nets.front().get(); });
  Click(grid);
  ValueListEditor* editor = form->ValueListEditor1();
  ASSERT_GT(editor->RowCount(), 0);
  // CellText takes the column first: (0, 0) is the caption of the first row and (1, 0) the value
  // beside it.
  EXPECT_EQ(editor->CellText(0, 0), "Название");
  EXPECT_EQ(editor->CellText(1, 0), world->Nets.front()->Name);
  EXPECT_FALSE(form->BodyPagesVisible());

  // dynamic_cast gives null for a null Object as well as for another type, so nodes that stand for
  // no object drop out without a check of their own.
  const QModelIndex first = Item([](const TGuideNode& n) { return dynamic_cast<TBody*>(n.Object) != nullptr; });
  Click(first);
  EXPECT_TRUE(form->BodyPagesVisible());
  EXPECT_EQ(form->PageControl2()->tabText(1), "Вершины");
  EXPECT_EQ(form->PageControl2()->tabText(2), "Рёбра");
  const QModelIndex second = Item([&](const TGuideNode& n) {
    return dynamic_cast<TBody*>(n.Object) != nullptr && n.Object != NodeOf(first)->Object;
  });
  // With Ctrl held the second body joins the first; the same click without it would replace the
  // selection, as the click on the grid below does.
  Click(second, Qt::ControlModifier);
  EXPECT_TRUE(NodeOf(first)->Selected);
  EXPECT_TRUE(NodeOf(second)->Selected);
  // The flag is kept twice, on the tree node and on the world's object, and the two must agree.
  EXPECT_TRUE(NodeOf(first)->Object->Selected && NodeOf(second)->Object->Selected);
  Click(grid);
  EXPECT_FALSE(form->BodyPagesVisible());
  EXPECT_FALSE(NodeOf(Item([&](const TGuideNode& n) { return n.Object == NodeOf(second)->Object; }))->Selected);
}

// A group opens with the mouse: a click on its arrow opens and closes it and leaves the selection
// as it was, a double click on its caption selects it and opens it, a second one closes it.
TEST_F(GuideFormTest, AClickOnAGroupsArrowOrADoubleClickOpensAndClosesIt) {
  GuideTreeView* tree = form->TreeView1();
  const QModelIndex buildings = ItemCaptioned("Строения (");
  ASSERT_TRUE(buildings.isValid());
  ASSERT_TRUE(tree->model()->hasChildren(buildings));
  ASSERT_FALSE(tree->isExpanded(buildings));
  // May be null when nothing is selected. It serves for comparison and is not dereferenced.
  const TGuideNode* before = form->Model().SelectedNode();
  // A copy, not a reference: a reference would follow any change the arrow click made, and the
  // comparison would then pass regardless.
  const std::vector<TWorldBasis*> selection = world->Selection;

  inspectortest::ClickGuideArrow(*tree, buildings);
  EXPECT_TRUE(tree->isExpanded(buildings)) << "a click on the arrow opens the group";
  EXPECT_EQ(form->Model().SelectedNode(), before) << "and selects nothing";
  EXPECT_EQ(world->Selection, selection);
  Grab("guide-form-arrow-opened.png");
  inspectortest::ClickGuideArrow(*tree, buildings);
  EXPECT_FALSE(tree->isExpanded(buildings)) << "a second click closes it";
  EXPECT_EQ(form->Model().SelectedNode(), before);

  inspectortest::DoubleClickGuideItem(*tree, buildings);
  // The driver sends a full click and then the double click, and the group must change state once
  // in all. If the first click toggled it too, the group would be closed again here.
  EXPECT_TRUE(tree->isExpanded(buildings)) << "a double click on the caption opens the group";
  ASSERT_NE(form->Model().SelectedNode(), nullptr);
  EXPECT_EQ(form->Model().SelectedNode()->Object, NodeOf(buildings)->Object) << "and selects it";
  inspectortest::DoubleClickGuideItem(*tree, buildings);
  EXPECT_FALSE(tree->isExpanded(buildings)) << "a second double click closes it";
}

// The tree is reached as a person reaches it: a window deep in a building, under a closed group,
// building, storey, room and wall, is opened arrow by arrow and its sheet shown.
TEST_F(GuideFormTest, AnOpeningDeepInABuildingIsReachedByTheArrows) {
  GuideTreeView* tree = form->TreeView1();
  const QModelIndex opening = Item([](const TGuideNode& n) { return n.Caption.rfind("Проём №", 0) == 0; });
  ASSERT_TRUE(opening.isValid());
  // Makes sure the way down is really tested: with the wall already open, the driver would have no
  // arrow to click at that level.
  ASSERT_FALSE(tree->isExpanded(opening.parent())) << "its wall starts closed";
  Click(opening);
  ASSERT_NE(form->Model().SelectedNode(), nullptr);
  // The tree's selected node and the world's last selected object are checked apart, as a click
  // must reach both.
  EXPECT_EQ(form->Model().SelectedNode(), NodeOf(opening));
  EXPECT_EQ(world->LastSelected, NodeOf(opening)->Object);
  Grab("guide-form-opening.png");
}

// The vertex and edge pages go with the window whether a body's sheets ever showed them or not,
// and stay out of sight until they do.
TEST_F(GuideFormTest, TheBodyPagesGoWithTheWindowShownOrNot) {
  // The first pass uses the fixture's window and destroys it at the end, so the second pass finds
  // form null and builds a new one.
  for (const bool bodyChosen : {false, true}) {
    SCOPED_TRACE(bodyChosen ? "a body was chosen" : "no body was chosen");
    if (form == nullptr) {
      form = std::make_unique<TGuideForm>(nullptr, 360, 130);
      // The recording view is no scene window and brings no world of its own, so the tree's world
      // is set by hand before the fill.
      form->Model().CurWorld = world.get();
      form->Model().FillGuide(scene.get());
      form->show();
    }
    // A QPointer turns null when its widget is destroyed, which lets the loop after the reset ask
    // about pages that are gone; a raw pointer would dangle.
    const QPointer<QWidget> pages[] = {form->VertsPage(), form->EdgesPage()};
    for (const QPointer<QWidget>& page : pages) EXPECT_FALSE(page->isVisible());
    if (bodyChosen) {
      Click(Item([](const TGuideNode& n) { return dynamic_cast<TBody*>(n.Object) != nullptr; }));
      ASSERT_TRUE(form->BodyPagesVisible());
    }
    // Qt deletes child widgets along with their parent. A page that was not yet put among the tabs
    // would outlive the window if nothing else owned it, hence the pass without a chosen body.
    form.reset();
    for (const QPointer<QWidget>& page : pages) EXPECT_TRUE(page.isNull());
  }
}

TEST_F(GuideFormTest, DroppedSourceMovesIntoTheGroupAndTheStateIconHidesABody) {
  TSoundsGroup* root = world->SoundCommander->SoundsGroups.front();
  TSoundsGroup* target = root->NewChildGroup("Перенесённые");
  // The group was added in code, so the tree has no row for it until it is refilled.
  form->Model().FillGuide(scene.get());
  // Looks for a source whose parent node is a sound group. The parent is read only after the node
  // has proved to be a source, so nodes higher up, which may have no parent, are not asked.
  const QModelIndex source = Item([](const TGuideNode& n) {
    return dynamic_cast<TSoundObj*>(n.Object) != nullptr && dynamic_cast<TSoundsGroup*>(n.Parent->Object) != nullptr;
  });
  ASSERT_TRUE(source.isValid());
  // The object's pointer is kept for the checks after the drop, because the drop refills the tree.
  // The static_cast holds since the search matched on this very type.
  TSoundObj* snd = static_cast<TSoundObj*>(NodeOf(source)->Object);
  Click(source);
  const QModelIndex group = ItemCaptioned("Перенесённые");
  ASSERT_TRUE(group.isValid());
  GuideTreeView* tree = form->TreeView1();
  // The group is brought into sight without Click, which would select it. The source has to stay
  // the selected node, since that is the one the drop moves.
  inspectortest::OpenGuideParents(*tree, group);
  inspectortest::WheelToItem(*tree, group);
  QMimeData mime;
  mime.setData(GuideTreeView::kNodeMime, QByteArray());
  const QPoint at = tree->visualRect(group).center();
  ASSERT_EQ(form->Model().SelectedNode(), NodeOf(source));
  // Proves that the point lies on the group's row, so that a wrong position shows up here and not
  // as a drop into some other row.
  ASSERT_EQ(NodeOf(tree->indexAt(at)), NodeOf(group));
  // The drag enters the tree, moves over the group and is dropped there.
  QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // The events are sent straight to the viewport, so the test itself keeps the order of a real
  // drag: enter, move, drop. Qt offers moves to a widget once it has accepted the enter, which is
  // why that is asserted first.
  QApplication::sendEvent(tree->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree->viewport(), &move);
  EXPECT_TRUE(move.isAccepted()) << "a group takes a source";
  QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tree->viewport(), &drop);
  EXPECT_EQ(snd->GetSoundsGroup(), target);
  // Searched again because the drop refilled the tree. The group was created empty, so exactly one
  // child means the source arrived once.
  const QModelIndex moved = ItemCaptioned("Перенесённые");
  ASSERT_TRUE(moved.isValid());
  ASSERT_EQ(tree->model()->rowCount(moved), 1) << "the refilled tree shows it there";
  EXPECT_EQ(tree->model()->index(0, 0, moved).data().toString().toStdString(), snd->Name);

  const QModelIndex bodyItem = Item([](const TGuideNode& n) {
    auto* body = dynamic_cast<TBody*>(n.Object);
    return body != nullptr && body->BodyTip == kBodyBuilding;
  });
  ASSERT_TRUE(bodyItem.isValid());
  TBody* body = static_cast<TBody*>(NodeOf(bodyItem)->Object);
  ASSERT_TRUE(body->Visible);
  // Besides selecting the body, this opens its parents and scrolls to it. A row in a closed branch
  // has no rectangle, and the state icon could not be clicked.
  Click(bodyItem);
  const QRect state = tree->StateIconRect(bodyItem);
  ASSERT_FALSE(state.isEmpty());
  // Rendered to a QImage, since images compare by their pixels while icons do not. The 32 by 16
  // size covers the state icon and the object icon side by side.
  const QImage before = bodyItem.data(Qt::DecorationRole).value<QIcon>().pixmap(32, 16).toImage();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, state.center());
  EXPECT_FALSE(body->Visible);
  // Looked up by the object once more, so the check holds even if hiding the body changed the
  // rows.
  const QModelIndex after = Item([&](const TGuideNode& n) { return n.Object == body; });
  ASSERT_TRUE(after.isValid());
  EXPECT_EQ(NodeOf(after)->StateImage, guideimages::kStateHidden);
  EXPECT_NE(after.data(Qt::DecorationRole).value<QIcon>().pixmap(32, 16).toImage(), before) << "the state icon changed";
  Grab("guide-form-hidden.png");
}

}  // namespace

namespace {

// Goes the other way round from the click tests: the selection starts in the world, as a pick in a
// scene does, and the window has to follow. The calls are made through ISceneGuide, the interface
// a scene sees.
TEST_F(GuideFormTest, ScenePicksReachTheTreeThroughTheSceneGuide) {
  ISceneGuide& guide = *form;
  TBody* body = nullptr;
  for (TGuideNode* node : form->Model().AllNodes())
    if ((body = dynamic_cast<TBody*>(node->Object)) != nullptr) break;
  // The loop leaves body null when no node matches, as the last cast then failed, so this check
  // covers an empty search too.
  ASSERT_NE(body, nullptr);
  AddToSelection(*world, body, false, true);
  // The world already holds the selection; this call brings the tree to it, with the object's node
  // selected and the body pages added.
  guide.ExpandGuide(scene.get());
  ASSERT_NE(form->Model().SelectedNode(), nullptr);
  EXPECT_EQ(form->Model().SelectedNode()->Object, body);
  EXPECT_TRUE(form->BodyPagesVisible());
  EXPECT_EQ(guide.SenderWnd(), scene.get());
  EXPECT_FALSE(guide.DXFPageActive());
  form->PageControl1()->setCurrentIndex(1);
  EXPECT_TRUE(guide.DXFPageActive());
  // The scene has counted earlier repaints, so the check is on the difference: DrawWorlds must add
  // exactly one.
  const int repaints = scene->repaints;
  guide.DrawWorlds();
  EXPECT_EQ(scene->repaints, repaints + 1);
}

// A scene window of another world.
class OtherWorldsScene : public worldtest::RecordingMirror, public ISceneWindow {
 public:
  explicit OtherWorldsScene(TWorld& world) : RecordingMirror(world, true), world_(world) {}
  TWorld* SceneWorld() const override { return &world_; }

 private:
  TWorld& world_;
};

TEST_F(GuideFormTest, TheTreeTakesTheWorldOfTheSceneWindowThatFillsIt) {
  ISceneGuide& guide = *form;
  // Declared before the view and the scene that refer to it, so it is destroyed after them at the
  // end of the test.
  TWorld other;
  worldtest::RecordingMirror otherView(other, false);
  guide.FillGuide(&otherView);
  EXPECT_EQ(form->Model().CurWorld, world.get()) << "a view that is no scene window leaves the tree's world";
  OtherWorldsScene otherScene(other);
  guide.FillGuide(&otherScene);
  EXPECT_EQ(form->Model().CurWorld, &other);
  EXPECT_EQ(guide.SenderWnd(), &otherScene);
  // The other world and its scene end with this test, while the window lives until TearDown. It is
  // given back the fixture's world and scene so that it keeps no pointer to either.
  form->Model().CurWorld = world.get();
  guide.FillGuide(scene.get());
}

TEST_F(GuideFormTest, TheRayButtonRunsTheMainWindowsCommand) {
  // The cast to a reference throws if the installed main window is not the recorder from SetUp, so
  // a wrong set-up cannot pass unnoticed.
  auto& mainWindow = dynamic_cast<platform::RecordingMainWindow&>(platform::MainWindow());
  const std::vector<std::string> before = mainWindow.ExecutedActions();
  ASSERT_TRUE(form->GapRayButton()->isEnabled());
  QTest::mouseClick(form->GapRayButton(), Qt::LeftButton);
  // The whole list is compared, earlier actions plus this one, which fails on a command run twice
  // as well as on one not run.
  std::vector<std::string> expected = before;
  expected.push_back(kGapRayCommand);
  EXPECT_EQ(mainWindow.ExecutedActions(), expected);
}

}  // namespace

namespace {

TEST_F(GuideFormTest, ACataloguePickAfterItsWallWasDeletedWritesNothing) {
  TAgregatsForm catalogue(dm.Connection());
  form->AttachCatalogue(catalogue);
  TBody* house = nullptr;
  // There is no break, so the last building that has walls is taken. The walls are needed because
  // the sheet below is built for one of them.
  for (const auto& body : world->WBodyes)
    if (body->BodyTip == kBodyBuilding && !body->Walls.empty()) house = body.get();
  ASSERT_NE(house, nullptr);
  TWall* wall = house->Walls.front().get();
  TProxyProperties& engine = form->ItemsList();
  IProxyAction* select = form->Model().SelectIsolation();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->Caption(), "Выбрать из каталога");
  // Builds a sheet with a single row for the wall, bound to its isolation record and carrying the
  // catalogue action. With one row the button's place is known: row 0 of the caption column.
  engine.BuildSheet(wall, {"wall", [] {}}, {world.get(), {house, wall}}, [&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptString, "Звукоизоляция, дБ");
    group->BindRecord(wall->Props.SoundProps.Isolation);
    group->NameActions = {select};
  });
  ValueListEditor* editor = form->ValueListEditor1();
  const QRect caption = editor->visualRect(editor->model()->index(0, 0));
  // The click lands 12 pixels left of the caption cell's right edge, on the row's action button:
  // with the edge at 129 that is 117.
  QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(caption.right() - 18 + 6, caption.center().y()));
  EXPECT_EQ(catalogue.Data().PIsolation, &wall->Props.SoundProps.Isolation);
  EXPECT_TRUE(catalogue.isVisible());

  // The catalogue holds a plain pointer into the wall's record, and the wall goes with its house.
  // From here on house and wall dangle as well and must not be read.
  world->DeleteBody(house);
  EXPECT_EQ(catalogue.Data().PIsolation, nullptr);
  EXPECT_FALSE(catalogue.Data().Pick(9)) << "the pick finds no record to write into";
}

}  // namespace

namespace {

// The window's own width is the one asked (the settings keep it), its frame around it.
TEST_F(GuideFormTest, TheWindowWithItsTitleBarFillsTheAreaItIsPlacedIn) {
  // Worked through with side margins of 1: the frame starts at (120, 204), is 280 + 1 + 1 = 282
  // wide and 380 high. The area's width of 900 does not stretch the window, while its height takes
  // in the title bar.
  const QRect area(120, 204, 900, 380);
  form->PlaceIn(area, 280);
  const QMargins margins = windowplacement::FrameMargins(*form);
  EXPECT_EQ(windowplacement::FrameOf(*form), QRect(120, 204, 280 + margins.left() + margins.right(), 380));
  EXPECT_EQ(form->width(), 280);
  EXPECT_LT(form->geometry().height(), 380) << "the title bar is part of the height";
}

// The pages «Вершины» and «Рёбра» a body's sheet adds scroll within the window: it keeps the width
// it was placed with and does not reach over the scene window beside it.
TEST_F(GuideFormTest, ABodysPagesDoNotWidenTheWindow) {
  form->PlaceIn(QRect(0, 60, 1200, 700), 300);
  QApplication::processEvents();
  const int width = windowplacement::FrameOf(*form).width();
  // The relief, a body at the top of the tree.
  Click(Item([&](const TGuideNode& n) { return n.Object != nullptr && n.Object == world->Relief; }));
  ASSERT_TRUE(form->BodyPagesVisible());
  QApplication::processEvents();
  EXPECT_EQ(windowplacement::FrameOf(*form).width(), width);
  QTabBar* tabs = form->PageControl2()->tabBar();
  // Tab 0 is the sheet, 1 the vertices and 2 the edges, so this opens the edge page, whose width
  // is tested apart from that of the page before it.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
  QApplication::processEvents();
  EXPECT_EQ(windowplacement::FrameOf(*form).width(), width) << "the edge page neither";
  Grab("guide-form-edges-page.png");
}

TEST_F(GuideFormTest, HistoryButtonsFollowTheSelectionHistory) {
  EXPECT_FALSE(form->PreviousButton()->isEnabled());
  EXPECT_FALSE(form->NextButton()->isEnabled());
  std::vector<QModelIndex> bodies;
  for (TGuideNode* node : form->Model().AllNodes())
    if (dynamic_cast<TBody*>(node->Object) != nullptr && bodies.size() < 3) bodies.push_back(form->TreeView1()->IndexOf(node));
  ASSERT_EQ(bodies.size(), 3u);
  // Three clicks in a row leave three bodies in the history, the last one current, so one step
  // back must lead to bodies[1].
  for (const QModelIndex& item : bodies) Click(item);
  EXPECT_TRUE(form->PreviousButton()->isEnabled()) << "a dispatch enables the button";
  QTest::mouseClick(form->PreviousButton(), Qt::LeftButton);
  EXPECT_EQ(form->Model().SelectedNode(), NodeOf(bodies[1]));
  EXPECT_TRUE(form->NextButton()->isEnabled());
  // Moves the position to the first entry by hand. The next click has nowhere to go: the index
  // must stay 0 and not fall to -1, and the button goes grey in answer to that click.
  world->CurSelectionHistoryIndex = 0;
  QTest::mouseClick(form->PreviousButton(), Qt::LeftButton);
  EXPECT_FALSE(form->PreviousButton()->isEnabled()) << "at the first entry it disables itself";
  EXPECT_EQ(world->CurSelectionHistoryIndex, 0);
}

}  // namespace

namespace {

// The rows the tree shows, in tree order, one level of nesting shown by "> ", each with its
// picture (the same pictures are the same icon) and its colour.
void AddRowTexts(const QAbstractItemModel& rows, const QModelIndex& parent, const std::string& depth,
                 std::vector<std::string>& texts) {
  // Walks the model and not the view, so rows in closed branches are listed too. Two trees with
  // different branches open can then be compared.
  for (int i = 0; i < rows.rowCount(parent); ++i) {
    const QModelIndex row = rows.index(i, 0, parent);
    const qint64 picture = row.data(Qt::DecorationRole).value<QIcon>().cacheKey();
    const QString colour = row.data(Qt::ForegroundRole).value<QColor>().name();
    texts.push_back(depth + row.data().toString().toStdString() + " #" + std::to_string(picture) + " " +
                    colour.toStdString());
    // Children follow their parent directly, with the prefix one step longer: a row two levels
    // below the root begins with "> > ".
    AddRowTexts(rows, row, depth + "> ", texts);
  }
}

std::vector<std::string> RowTexts(const GuideTreeView& tree) {
  std::vector<std::string> texts;
  AddRowTexts(*tree.model(), {}, "", texts);
  return texts;
}

// The rows in tree order stand for the tree model's nodes in their order, one each.
void ExpectRowsShowTheNodes(TGuideForm& form) {
  const std::vector<TGuideNode*> nodes = form.Model().AllNodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const QModelIndex row = form.TreeView1()->IndexOf(nodes[i]);
    ASSERT_TRUE(row.isValid()) << nodes[i]->Caption;
    // Goes from node to row and back to the same node, so two nodes sharing one row would be
    // caught.
    ASSERT_EQ(form.TreeView1()->NodeOf(row), nodes[i]);
    ASSERT_EQ(row.data().toString().toStdString(), nodes[i]->Caption);
  }
}

// Each command changes the world and refills the tree as the program's commands do; the tree then
// shows what a tree filled afresh shows, while the rows nothing changed stay the same rows, with
// the branches the person opened or closed and the current row as they were.
TEST_F(GuideFormTest, ACommandChangesOnlyItsRowsAndTheTreeKeepsItsBranchesAndCurrentRow) {
  GuideTreeView* tree = form->TreeView1();
  // Finds the k-th body with children afresh at each call, as a refill may replace nodes. It gives
  // null when there are too few; a second house being there, asserted below, implies the first.
  const auto body = [&](std::size_t k) {
    std::vector<TGuideNode*> houses;
    for (TGuideNode* node : form->Model().AllNodes())
      if (dynamic_cast<TBody*>(node->Object) != nullptr && !node->Children.empty()) houses.push_back(node);
    return k < houses.size() ? houses[k] : nullptr;
  };
  ASSERT_NE(body(1), nullptr);
  TWorldBasis* opened = body(0)->Object;
  // The model keeps a persistent index in step with inserted and removed rows and makes it invalid
  // when its row is removed or the model reset. A refill that rebuilt the whole tree would
  // therefore fail on it.
  const QPersistentModelIndex untouched(tree->IndexOf(body(1)));
  const TWorldBasis* untouchedObject = body(1)->Object;

  // "Акустика" starts open and the person closes it; a house starts closed and the person opens it.
  Click(ItemCaptioned("Акустика"));
  QTest::keyClick(tree, Qt::Key_Left);
  ASSERT_FALSE(tree->isExpanded(ItemCaptioned("Акустика")));
  // Comes after the closing of "Акустика" so that this house is left as the current row, which the
  // loop checks after each command.
  Click(tree->IndexOf(body(0)));
  QTest::keyClick(tree, Qt::Key_Right);
  ASSERT_TRUE(tree->isExpanded(tree->IndexOf(body(0))));
  ASSERT_EQ(tree->NodeOf(tree->currentIndex())->Object, opened);

  TBody* house = nullptr;
  TSoundObj* source = nullptr;
  // The steps form a chain and their order is fixed: the adding steps set house and source, the
  // next ones use them, and after the deletions the pointers are stale and no later step touches
  // them.
  const struct {
    const char* command;
    std::function<void()> run;
  } commands[] = {
      {"add a body",
       [&] {
         house = world->AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(500, 500, 0), MakeXYZ(512, 510, 9)), false);
         house->Name = "Новый дом";
       }},
      {"rename the body", [&] { house->Name = "Дом у дороги"; }},
      {"add a source",
       [&] {
         auto made = std::make_unique<TSoundObj>(world.get());
         made->Name = "Новый ИШ";
         source = world->SoundCommander->AddSoundToList(std::move(made));
       }},
      {"rename the source", [&] { source->Name = "Вентилятор"; }},
      {"hide the source", [&] { source->Visible = false; }},
      {"show the source again", [&] { source->Visible = true; }},
      {"delete the source", [&] { ASSERT_TRUE(world->DeleteSoundObj(source)); }},
      {"delete the body", [&] { world->DeleteBody(house); }},
  };
  ISceneGuide& guide = *form;
  for (const auto& step : commands) {
    SCOPED_TRACE(step.command);
    step.run();
    guide.FillGuide(scene.get());
    QApplication::processEvents();

    // A second window filled from nothing serves as the expected result. It need not be shown, as
    // the row texts come from its model, with pictures and colours, so a hidden source that kept
    // its old look would differ.
    TGuideForm fresh(nullptr, 360, 130);
    fresh.Model().CurWorld = world.get();
    fresh.Model().FillGuide(scene.get());
    EXPECT_EQ(RowTexts(*tree), RowTexts(*fresh.TreeView1()));
    ExpectRowsShowTheNodes(*form);

    EXPECT_TRUE(untouched.isValid()) << "the row of a house no command touched stays";
    EXPECT_EQ(tree->NodeOf(untouched)->Object, untouchedObject);
    EXPECT_FALSE(tree->isExpanded(ItemCaptioned("Акустика")));
    EXPECT_TRUE(tree->isExpanded(ItemCaptioned("Проект")));
    const QModelIndex openedRow = Item([&](const TGuideNode& n) { return n.Object == opened; });
    EXPECT_TRUE(tree->isExpanded(openedRow));
    ASSERT_NE(tree->NodeOf(tree->currentIndex()), nullptr);
    EXPECT_EQ(tree->NodeOf(tree->currentIndex())->Object, opened);
  }
  EXPECT_FALSE(Item([&](const TGuideNode& n) { return n.Caption == "Вентилятор" || n.Caption == "Дом у дороги"; })
                   .isValid());
}

}  // namespace

namespace {

// A name typed into the inspector renames the object and its row in place: the tree shows the new
// name on the same row, still current and open.
TEST_F(GuideFormTest, ANameTypedIntoTheInspectorRenamesTheSameRow) {
  GuideTreeView* tree = form->TreeView1();
  // The house must have children, or the Right key would have nothing to open and the later check
  // that it stayed open would fail.
  const QModelIndex house = Item([](const TGuideNode& n) {
    auto* body = dynamic_cast<TBody*>(n.Object);
    return body != nullptr && body->BodyTip == kBodyBuilding && !n.Children.empty();
  });
  ASSERT_TRUE(house.isValid());
  auto* body = static_cast<TBody*>(NodeOf(house)->Object);
  const QPersistentModelIndex row(house);
  Click(house);
  QTest::keyClick(tree, Qt::Key_Right);
  ASSERT_TRUE(tree->isExpanded(row));
  inspectortest::TypeIntoInspector(*form->ValueListEditor1(), "Название", "Дом на углу");
  EXPECT_EQ(body->Name, "Дом на углу");
  ASSERT_TRUE(row.isValid());
  // The test does not refill the tree itself: the edit in the inspector has to bring the new name
  // to the row.
  EXPECT_EQ(row.data().toString(), "Дом на углу");
  EXPECT_EQ(NodeOf(row)->Object, body);
  EXPECT_TRUE(tree->isExpanded(row));
  EXPECT_EQ(tree->currentIndex(), QModelIndex(row));
}

}  // namespace
