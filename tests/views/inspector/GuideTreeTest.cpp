// The object tree's model over small worlds: filling, dispatch, finding nodes, drops, visibility,
// the Delete key and the selection history.

#include "views/inspector/GuideTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/InspectorFakes.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"

namespace {

using inspectortest::FakeEditor;
using inspectortest::Log;
using inspectortest::SpyMainWindow;

// Gives each test a fresh world, an object tree over it and fakes for the editor, main window and
// message box. Tests put objects into the world, call Fill to build the nodes, find nodes by
// caption and drive the tree as a user would, then read back selection, sheet rows, messages and
// unsaved marks. Member order matters: log, world and engine are declared before the members
// constructed from them, and destruction runs backwards, so the tree and the mirror go while the
// world still lives.
class GuideTreeTest : public ::testing::Test {
 protected:
  // The initializers follow declaration order, so the editor gets a live log and the tree a live
  // engine. The services come in the body, and the two raw pointers only borrow from them.
  // CurWorld is set here because FillGuide is handed a view, not a world.
  GuideTreeTest() : editor(log), tree(engine), scene(world, true) {
    services = std::make_unique<inspectortest::InspectorServices>(log);
    mainWindow = services->MainWindow;
    messages = services->Messages;
    editor.Attach(engine);
    world.MakeInitialBodiesGroups();
    tree.CurWorld = &world;
  }

  // Compares the whole caption, so counts and series suffixes are part of the key: "Поля (0)"
  // stops matching once a field is added. With equal captions the first node in AllNodes order
  // wins. An absent caption gives null, which some callers pass straight on, so a caption that
  // changes can surface as a null dereference.
  TGuideNode* Node(const std::string& caption) const {
    for (TGuideNode* node : tree.AllNodes())
      if (node->Caption == caption) return node;
    return nullptr;
  }
  // Takes direct children only, in tree order. A null node gives an empty list, so a missing node
  // fails the comparison and does not crash the test.
  std::vector<std::string> Captions(const TGuideNode* node) const {
    std::vector<std::string> out;
    if (node != nullptr)
      for (const auto& child : node->Children) out.push_back(child->Caption);
    return out;
  }
  // Name and room are set before the commander takes ownership, so whatever it does on adding
  // already sees them. The returned pointer is borrowed and lasts as long as the world keeps the
  // source.
  TSoundObj* AddSound(const std::string& name, TRoom* room = nullptr) {
    auto snd = std::make_unique<TSoundObj>(&world);
    snd->Name = name;
    snd->ParentRoom = room;
    return world.SoundCommander->AddSoundToList(std::move(snd));
  }
  // The world owns the body. The pointer returned here must not be used after DeleteBody.
  TBody* AddBody(const std::string& name, std::uint8_t tip = kBodyBuilding) {
    auto body = std::make_unique<TBody>(tip);
    body->Name = name;
    return world.AddBody(std::move(body), false);
  }
  void Fill() { tree.FillGuide(&scene); }
  // Counts how often the main window was told of unsaved changes. Tests compare it to show that a
  // refused action leaves no mark and that one action on several objects leaves just one.
  int Notices() const { return mainWindow->UnsavedMarks(); }

  Log log;
  TWorld world;
  FakeEditor editor;
  TProxyProperties engine;
  TGuideTree tree;
  worldtest::RecordingMirror scene;
  SpyMainWindow* mainWindow = nullptr;
  platform::ScriptedUserInteraction* messages = nullptr;
  std::unique_ptr<inspectortest::InspectorServices> services;
};

// A view that is no scene window (a plan view, the floor-plan editor) edits the same world: the
// tree shows that world for it.
TEST_F(GuideTreeTest, APlanViewShowsTheTreeOfItsWorld) {
  // The false flag is the one difference from the fixture's scene mirror, which passes true. The
  // tree must fill for both kinds and remember the view it was filled for in SenderWnd.
  worldtest::RecordingMirror plan(world, false);
  TCoordNet* net = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  tree.CurWorld = &world;
  tree.FillGuide(&plan);
  ASSERT_FALSE(tree.Roots.empty());
  EXPECT_EQ(tree.Roots.front()->Caption, "Проект");
  EXPECT_NE(tree.NodeOf(net), nullptr);
  EXPECT_EQ(tree.SenderWnd, &plan);
}

// Checks what a first fill gives with no click made: the project root is selected and its sheet
// shown, and folder captions carry their counts.
TEST_F(GuideTreeTest, FreshWorldSelectsTheProjectAndCountsItsFolders) {
  // One raster goes into each of the two lists, one path with forward slashes and one with
  // backslashes. The folder must add the lists, 1 + 1 = 2, and both captions must be cut down to
  // the bare file name.
  world.Textures.push_back(std::make_unique<TGLSRaster>("/maps/plan.png", &world));
  world.BigTextures.push_back(std::make_unique<TTexture>("C:\\maps\\big.jpg", &world));
  for (int i = 0; i < 5; ++i) AddSound("ИШ " + std::to_string(i));
  world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  Fill();
  ASSERT_EQ(tree.Roots.size(), 1u);
  EXPECT_EQ(tree.SelectedNode(), tree.Roots.front().get());
  EXPECT_EQ(tree.Roots.front()->Caption, "Проект");
  EXPECT_EQ(tree.ShownClass, "TWorld");
  EXPECT_EQ(Captions(Node("Растровые изображения (2)")), (std::vector<std::string>{"plan.png", "big.jpg"}));
  ASSERT_NE(Node("Источники шума (5)"), nullptr);
  // The folder node carries the root sounds group itself, so selecting or dropping on the folder
  // acts on that group.
  EXPECT_EQ(Node("Источники шума (5)")->Object, world.SoundCommander->SoundsGroups.front());
  EXPECT_NE(Node("Расчётные точки (0)"), nullptr);
  EXPECT_NE(Node("Поля (0)"), nullptr);
  EXPECT_NE(Node("Основная сетка"), nullptr);
  EXPECT_EQ(Node("Основная сетка")->StateImage, guideimages::kStateVisible);
  // The project cannot be shown or hidden, so it has no state image, while the grid above has the
  // visible one.
  EXPECT_EQ(tree.Roots.front()->StateImage, guideimages::kNone);
  EXPECT_TRUE(Node("Акустика")->Expanded);
}

// Pins down which counters run on and which restart. Facade numbers are positions in the wall
// list. Opening numbers run on from floor to ceiling, start again for the walls, run on from wall
// to wall, and start again in the next room.
TEST_F(GuideTreeTest, FacadesAndRoomOpeningsAreNumberedAsTheyStand) {
  TBody* house = AddBody("Дом");
  // The foundation stands in the middle on purpose: it shows its own word but still uses up number
  // 2, so the last facade is №3.
  for (std::uint8_t tip : {kWallFacade, kWallBase, kWallFacade}) {
    house->Walls.push_back(std::make_unique<TWall>(house));
    house->Walls.back()->tip = tip;
  }
  auto floor = std::make_unique<TFloor>(house);
  floor->Name = "Этаж 1";
  for (const char* name : {"Комната 1", "Комната 2"}) {
    auto room = std::make_unique<TRoom>(floor.get());
    room->Name = name;
    room->RoomFloorWall->Gaps.push_back(std::make_unique<TFloorGap>(room->RoomFloorWall.get()));
    room->RoomFloorWall->Gaps.push_back(std::make_unique<TFloorGap>(room->RoomFloorWall.get()));
    room->RoomUpWall->Gaps.push_back(std::make_unique<TFloorGap>(room->RoomUpWall.get()));
    // The first wall gets one opening and the second two, so a counter restarted for each wall
    // would give №1 again where №2 is expected.
    for (int gaps : {1, 2}) {
      room->RoomWalls.push_back(std::make_unique<TRoomWall>(room.get()));
      for (int g = 0; g < gaps; ++g)
        room->RoomWalls.back()->Gaps.push_back(std::make_unique<TGap>(room->RoomWalls.back().get()));
    }
    floor->Rooms.push_back(std::move(room));
  }
  house->Floors.push_back(std::move(floor));
  Fill();
  EXPECT_EQ(Captions(Node("Фасады")), (std::vector<std::string>{"Фасад №1", "Фундамент", "Фасад №3"}));
  const TGuideNode* room = Node("Комната 1");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(Captions(room), (std::vector<std::string>{"Пол", "Потолок", "Стена №1", "Стена №2"}));
  EXPECT_EQ(Captions(room->Children[0].get()), (std::vector<std::string>{"Проём №1", "Проём №2"}));
  // The floor holds openings 1 and 2, so the single ceiling opening is the third.
  EXPECT_EQ(Captions(room->Children[1].get()), (std::vector<std::string>{"Проём №3"}));
  EXPECT_EQ(Captions(room->Children[2].get()), (std::vector<std::string>{"Проём №1"}));
  EXPECT_EQ(Captions(room->Children[3].get()), (std::vector<std::string>{"Проём №2", "Проём №3"}));
  const TGuideNode* next = Node("Комната 2");
  // Both counters begin at 1 again in the second room. Its floor and its first wall are checked
  // because each starts one of the two counts.
  EXPECT_EQ(Captions(next->Children[0].get()).front(), "Проём №1");
  EXPECT_EQ(Captions(next->Children[2].get()).front(), "Проём №1");
  EXPECT_EQ(Node("Дом")->Image, 24);
  EXPECT_EQ(room->Children[0]->Children[0]->Image, 36);
}

// Each value name of a field becomes a child node, and the field's own caption shows the current
// series in brackets.
TEST_F(GuideTreeTest, FieldSeriesAreValueNodesAndAClickMakesOneCurrent) {
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* field = world.DeloneList.back().get();
  field->Name = "Карта";
  field->Visible = true;
  // 25 names are enough to cross the point where the child images change: index 22 has image 39,
  // index 23 has 63.
  for (int i = 0; i < 25; ++i) field->ValuesNames.push_back("s" + std::to_string(i));
  world.DeloneGroups.front()->AddItemToGroup(field, false);
  Fill();
  TGuideNode* node = Node("Карта[s0]");
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->Children.size(), 25u);
  EXPECT_EQ(node->Children[22]->Image, 39);
  EXPECT_EQ(node->Children[23]->Image, 63);
  EXPECT_EQ(node->Children[24]->SelectedImage, 64);
  // Taken after the fill, so only repaints caused by the click count.
  const int repaints = scene.repaints;
  // The click must change the field's index and rewrite the parent's caption in place. The old
  // node pointer is read again below, so a selection that rebuilt the tree would break this test.
  tree.SelectNode(node->Children[3].get());
  EXPECT_EQ(field->CurValueIndex, 3);
  EXPECT_EQ(node->Caption, "Карта[s3]");
  EXPECT_GT(scene.repaints, repaints);
  EXPECT_EQ(tree.ShownClass, "TDelone");
}

// Two nested groups both hold sources, yet only the in-rooms one shows a count. Body groups show
// theirs at either level.
TEST_F(GuideTreeTest, NestedSourceGroupsShowTheirCountOnlyFromTypeTwoOn) {
  TSoundsGroup* root = world.SoundCommander->SoundsGroups.front();
  TSoundsGroup* rooms = root->NewChildGroup("В помещениях");
  rooms->GroupType = kSoundsGroupInRooms;
  TSoundsGroup* plain = root->NewChildGroup("Простая");
  plain->GroupType = kSoundsGroupPlain;
  for (int i = 0; i < 4; ++i) rooms->AddSoundToGroup(AddSound("r" + std::to_string(i)), false);
  plain->AddSoundToGroup(AddSound("p"), false);
  TBodiesGroup* houses = world.BodiesGroups[1];
  houses->AddBodyToGroup(AddBody("Дом 1"), false);
  houses->MakeNewSubGroup("Квартал")->AddBodyToGroup(AddBody("Дом 2"), false);
  Fill();
  EXPECT_NE(Node("В помещениях (4)"), nullptr);
  EXPECT_NE(Node("Простая"), nullptr);
  // The 2 is made of one house directly in the root group and one inside its subgroup, so the
  // count goes down through nested groups.
  EXPECT_NE(Node(houses->GroupName + " (2)"), nullptr);
  EXPECT_NE(Node("Квартал (1)"), nullptr);
  EXPECT_EQ(Node("Квартал (1)")->StateImage, guideimages::kStateVisible);
  EXPECT_EQ(Node(houses->GroupName + " (2)")->StateImage, guideimages::kNone) << "a root group has no state";
}

// Expected images for combinations of geometry, room and composite flag. The selected image is the
// plain one plus one in each row.
TEST_F(GuideTreeTest, SourceImagesFollowGeometryRoomAndComposite) {
  TBody* house = AddBody("Дом");
  house->Floors.push_back(std::make_unique<TFloor>(house));
  house->Floors[0]->Rooms.push_back(std::make_unique<TRoom>(house->Floors[0].get()));
  house->Floors[0]->Rooms.push_back(std::make_unique<TRoom>(house->Floors[0].get()));
  TRoom* own = house->Floors[0]->Rooms[0].get();
  TRoom* other = house->Floors[0]->Rooms[1].get();
  struct Case {
    std::uint8_t geom;
    TRoom* room;
    bool complex;
    TRoom* complexRoom;
    int image;
    int selected;
  };
  // Without a parent room the composite flag changes nothing: a point source keeps 42. With a
  // room, a composite point source gets 59 only if its composite room is that same room, and a
  // different or null one gives 61. A composite area source gets 61 even when the rooms match.
  const Case cases[] = {
      {kSoundPoint, own, true, own, 59, 60},     {kSoundPoint, own, true, other, 61, 62},
      {kSoundPoint, own, true, nullptr, 61, 62}, {kSoundPoint, own, false, nullptr, 50, 51},
      {kSoundPoint, nullptr, false, nullptr, 42, 43}, {kSoundPoint, nullptr, true, nullptr, 42, 43},
      {kSoundLine, own, false, nullptr, 52, 53}, {kSoundLine, nullptr, false, nullptr, 44, 45},
      {kSoundArea, nullptr, false, nullptr, 46, 47}, {kSoundArea, own, true, own, 61, 62},
      {kSoundArea, own, false, nullptr, 54, 55},
  };
  int i = 0;
  // The sources are all added before a single fill, and the running number in the name lets the
  // second loop pair each node with its row.
  for (const Case& c : cases) {
    TSoundObj* snd = AddSound("case " + std::to_string(i++));
    snd->GeomTip = c.geom;
    snd->ParentRoom = c.room;
    snd->isComplexSound = c.complex;
    snd->ComplexRoom = c.complexRoom;
  }
  Fill();
  i = 0;
  for (const Case& c : cases) {
    const TGuideNode* node = Node("case " + std::to_string(i++));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Image, c.image) << node->Caption;
    EXPECT_EQ(node->SelectedImage, c.selected) << node->Caption;
  }
}

// One source has two nodes, one among the noise sources and one under its room. A pick from
// outside the tree has to choose between them, and ParentOfSelected decides.
TEST_F(GuideTreeTest, RoomSourceIsListedTwiceAndAPickPrefersTheClickedPlace) {
  TBody* house = AddBody("Дом");
  house->Floors.push_back(std::make_unique<TFloor>(house));
  house->Floors[0]->Rooms.push_back(std::make_unique<TRoom>(house->Floors[0].get()));
  TRoom* room = house->Floors[0]->Rooms[0].get();
  room->Name = "Цех";
  TSoundObj* snd = AddSound("Станок", room);
  // Adds the source to the room only if it is not there yet. A second entry would make the folder
  // caption "(2)" and give three nodes where two are expected.
  if (std::find(room->Sounds.begin(), room->Sounds.end(), snd) == room->Sounds.end()) room->Sounds.push_back(snd);
  Fill();
  TGuideNode* folder = Node("ИШ в помещении (1)");
  ASSERT_NE(folder, nullptr);
  std::vector<TGuideNode*> places;
  for (TGuideNode* node : tree.AllNodes())
    if (node->Object == snd) places.push_back(node);
  ASSERT_EQ(places.size(), 2u);
  TGuideNode* inRoom = folder->Children.front().get();
  tree.SelectNode(inRoom);
  EXPECT_EQ(tree.ParentOfSelected, room);
  // Moves the selection away first, so the pick has to bring it back. ParentOfSelected is then set
  // by hand, since selecting the root may have changed it.
  tree.SelectNode(tree.Roots.front().get());
  tree.ParentOfSelected = room;
  tree.ExpandGuide(snd, {});
  EXPECT_EQ(tree.SelectedNode(), inRoom);
  EXPECT_EQ(tree.ShownClass, "TSoundObj");
}

// LineOf gives a row index, so 0 demands the first row while the later check for 0 or more only
// asks that the row exists.
TEST_F(GuideTreeTest, ASourceNodeShowsTheSourceSheet) {
  AddSound("Станок");
  Fill();
  tree.SelectNode(Node("Станок"));
  EXPECT_EQ(tree.ShownClass, "TSoundObj");
  EXPECT_EQ(editor.LineOf("Название ИШ"), 0);
  EXPECT_EQ(editor.ValueOf("Название ИШ"), "Станок");
  EXPECT_GE(editor.LineOf("УЗМ источника (ночь)"), 0);
}

// Covers two managers whose objects hang below their own folders. The folders carry the managers,
// so they open sheets too.
TEST_F(GuideTreeTest, AirDispersionAndEmiObjectsAreListedAndShowTheirSheets) {
  TPointONDSource* stack = world.ONDManager->PlaceSource(MakeXYZ(10, 20, 0));
  const TIngredientDef substance = BuiltInIngredientDefs().front();
  TSourceIngredient* emitted = world.ONDManager->AddIngredientToSource(stack, substance);
  TONDCalcPoint* airPoint = world.ONDManager->PlaceCalcPoint(MakeXYZ(100, 0, 2));
  TPointAntenna* antenna = world.EMIManager->PlaceAntenna(MakeXYZ(0, 0, 30));
  TEmiCalcPoint* emiPoint = world.EMIManager->PlaceCalcPoint(MakeXYZ(50, 0, 2));
  Fill();
  const TGuideNode* air = Node("Рассеивание (ОНД-86)");
  ASSERT_NE(air, nullptr);
  EXPECT_EQ(air->Object, world.ONDManager.get());
  EXPECT_EQ(Captions(air), (std::vector<std::string>{"Источники загрязнения (1)", "Расчётные точки (1)"}));
  EXPECT_EQ(Captions(Node("Источник #1")), std::vector<std::string>{substance.Name});
  // Nothing in this test gives the calculation point a substance. Its child can only come from the
  // one emitted by the source.
  EXPECT_EQ(Captions(Node("Расчётная точка #1")), std::vector<std::string>{substance.Name})
      << "the point lists the substance it receives";
  const TGuideNode* emi = Node("ЭМИ");
  ASSERT_NE(emi, nullptr);
  EXPECT_EQ(emi->Object, world.EMIManager.get());
  EXPECT_EQ(Captions(emi), (std::vector<std::string>{"Антенны (1)", "Расчётные точки (1)"}));
  struct Case {
    TWorldBasis* object;
    const char* shown;
  };
  const Case cases[] = {{stack, "TPointONDSource"},       {emitted, "TSourceIngredient"},
                        {airPoint, "TONDCalcPoint"},      {airPoint->CPIngredients(0), "TCalcPointIngredient"},
                        {antenna, "TPointAntenna"},       {emiPoint, "TEmiCalcPoint"},
                        {world.ONDManager.get(), "TONDManager"}, {world.EMIManager.get(), "TEmiManager"}};
  for (const Case& c : cases) {
    // Looks nodes up by object, not caption, because a source's substance and the point's received
    // substance have the same caption.
    TGuideNode* node = tree.NodeOf(c.object);
    ASSERT_NE(node, nullptr) << c.shown;
    tree.SelectNode(node);
    EXPECT_EQ(tree.ShownClass, c.shown);
  }
}

TEST_F(GuideTreeTest, GroupFoldersAndTheAcousticsFolderShowTheirSheets) {
  AddSound("Станок");
  Fill();
  tree.SelectNode(Node("Источники шума (1)"));
  EXPECT_EQ(tree.ShownClass, "TSoundsGroup");
  EXPECT_EQ(editor.ValueOf("Источников в группе"), "1");
  tree.SelectNode(Node("Расчётные точки (0)"));
  EXPECT_GE(editor.LineOf("Значение для вывода"), 0);
  tree.SelectNode(Node("Поля (0)"));
  EXPECT_GE(editor.LineOf("Фильтр"), 0);
  tree.SelectNode(Node("Акустика"));
  EXPECT_EQ(editor.LineOf("Параметры расчёта"), 0);
}

// Both conditions can hold at once, and then bad geometry wins: disabled alone is silver, disabled
// with bad geometry is red.
TEST_F(GuideTreeTest, DisabledSourceWithBadGeometryDrawsRed) {
  TSoundObj* both = AddSound("both");
  both->Disabled = true;
  both->BadGeometry = true;
  TSoundObj* off = AddSound("off");
  off->Disabled = true;
  AddSound("plain");
  Fill();
  EXPECT_EQ(tree.CaptionColour(*Node("both")), TGuideCaptionColour::Red);
  EXPECT_EQ(tree.CaptionColour(*Node("off")), TGuideCaptionColour::Silver);
  EXPECT_EQ(tree.CaptionColour(*Node("plain")), TGuideCaptionColour::Normal);
}

// Walks through nodes with and without a sheet. A node without one must clear the rows the
// previous node left, hence the checks for zero rows after a selection.
TEST_F(GuideTreeTest, DispatchShowsTheSheetsThatExistAndSelectsOwners) {
  world.Textures.push_back(std::make_unique<TGLSRaster>("plan.png", &world));
  TBody* house = AddBody("Дом");
  house->Walls.push_back(std::make_unique<TWall>(house));
  house->Floors.push_back(std::make_unique<TFloor>(house));
  house->Floors[0]->Name = "Этаж";
  Fill();
  tree.SelectNode(Node("Растровые изображения (1)"));
  EXPECT_EQ(editor.RowCount(), 0);
  tree.SelectNode(Node("plan.png"));
  EXPECT_EQ(tree.ShownClass, "TGLSRaster");
  EXPECT_EQ(editor.LineOf("Файл"), 0);
  tree.SelectNode(Node("Фасады"));
  EXPECT_EQ(editor.RowCount(), 0);
  tree.SelectNode(Node("Акустика"));
  // For this folder ShownClass holds the folder's caption, not a class name.
  EXPECT_EQ(tree.ShownClass, "Акустика");
  tree.SelectNode(Node("Дом"));
  EXPECT_TRUE(tree.BodyPagesShown);
  EXPECT_TRUE(house->Selected);
  // Selecting a storey also selects the body that owns it, but LastSelected is the storey and the
  // body pages are hidden again.
  tree.SelectNode(Node("Этаж"));
  EXPECT_FALSE(tree.BodyPagesShown);
  EXPECT_TRUE(house->Selected) << "the storey's body stays selected";
  EXPECT_TRUE(house->Floors[0]->Selected);
  EXPECT_EQ(world.LastSelected, house->Floors[0].get());
}

// Runs through refused and accepted drops in one world. The notice count goes 0, 1, 2 and then
// stays, so a refused drop that still marked the world unsaved would show up.
TEST_F(GuideTreeTest, DropsFollowTheTable) {
  TSoundsGroup* root = world.SoundCommander->SoundsGroups.front();
  TSoundsGroup* inRooms = root->NewChildGroup("Помещения");
  inRooms->GroupType = kSoundsGroupInRooms;
  TSoundsGroup* plain = root->NewChildGroup("Простая");
  TSoundObj* a = AddSound("a");
  TSoundObj* b = AddSound("b");
  TSoundObj* c = AddSound("c");
  Fill();
  const TSoundsGroup* before = a->GetSoundsGroup();

  tree.SelectNode(Node("a"));
  // The source has no room and the target group is for sources in rooms, so the drop is refused
  // with a message and the source keeps its group.
  EXPECT_FALSE(tree.DragDrop(Node("Помещения (0)")));
  ASSERT_FALSE(messages->Messages().empty());
  EXPECT_EQ(messages->Messages().back(), "Тип источника не совпадает с типом группы! Перемещение невозможно!");
  EXPECT_EQ(a->GetSoundsGroup(), before);
  EXPECT_EQ(Notices(), 0);

  tree.SelectNode(Node("a"));
  // The true argument extends the selection: the drop below moves all three sources, and does it
  // with a single unsaved mark.
  tree.SelectNode(Node("b"), true);
  tree.SelectNode(Node("c"), true);
  tree.SelectNode(Node("a"), true);
  tree.SelectNode(Node("a"), true);  // a again, last selected
  EXPECT_TRUE(tree.DragDrop(Node("Простая")));
  EXPECT_EQ(plain->Sounds.size(), 3u);
  EXPECT_EQ(a->GetSoundsGroup(), plain);
  EXPECT_EQ(Notices(), 1);
  EXPECT_EQ(Captions(Node("Простая")).size(), 3u) << "the refilled tree shows them there";

  // a before c within the group: a ends directly before c.
  tree.SelectNode(Node("a"));
  // Dropping on a source means placing before it. The nodes are looked up again because the
  // previous drop refilled the tree.
  EXPECT_TRUE(tree.DragDrop(Node("c")));
  // Gives a source's index in the group. Only neighbourhood is tested, so a at 1 and c at 2 passes
  // wherever b ended up.
  const auto at = [&](TSoundObj* s) { return std::find(plain->Sounds.begin(), plain->Sounds.end(), s) - plain->Sounds.begin(); };
  EXPECT_EQ(at(a) + 1, at(c));
  EXPECT_EQ(Notices(), 2);
  (void)b;

  tree.SelectNode(tree.Roots.front().get());
  EXPECT_FALSE(tree.DragDrop(Node("Простая"))) << "a root node is not moved";
  tree.SelectNode(Node("Рельеф"));
  EXPECT_FALSE(tree.DragDrop(Node("Простая")));
  EXPECT_EQ(Notices(), 2);
}

// A source may be dragged from its group folder, but not from its place under a room or in a
// building's list of linked sources.
TEST_F(GuideTreeTest, RoomAndLinkedSourcesAreNotDragged) {
  TBody* house = AddBody("Дом");
  house->Floors.push_back(std::make_unique<TFloor>(house));
  house->Floors[0]->Rooms.push_back(std::make_unique<TRoom>(house->Floors[0].get()));
  TRoom* room = house->Floors[0]->Rooms[0].get();
  TSoundObj* inside = AddSound("inside", room);
  if (room->Sounds.empty()) room->Sounds.push_back(inside);
  TSoundObj* linked = AddSound("linked");
  house->LinkedSounds.push_back(linked);
  TSoundsGroup* plain = world.SoundCommander->SoundsGroups.front()->NewChildGroup("Простая");
  Fill();
  // Goes through the room's folder, not the caption "inside": the source is also listed among the
  // noise sources, and Node could return that draggable place.
  tree.SelectNode(Node("ИШ в помещении (1)")->Children.front().get());
  EXPECT_FALSE(tree.DragDrop(Node("Простая")));
  tree.SelectNode(Node("Связанные внешние ИШ")->Children.front().get());
  EXPECT_FALSE(tree.DragDrop(Node("Простая")));
  EXPECT_TRUE(plain->Sounds.empty());
  EXPECT_EQ(Notices(), 0);
  // The list holds plain pointers, so it is emptied while the sources are still alive, before the
  // world is torn down.
  house->LinkedSounds.clear();
}

// The drop changes group and position in one step. The block holds t, u, and h2 lands on u, which
// gives t, h2, u.
TEST_F(GuideTreeTest, BodyDroppedOnABodyOfAnotherGroupJoinsBeforeIt) {
  TBody* h1 = AddBody("h1");
  TBodiesGroup* houses = h1->GetBodiesGroup();
  ASSERT_NE(houses, nullptr);
  TBody* h2 = AddBody("h2");
  TBodiesGroup* block = houses->MakeNewSubGroup("Квартал");
  TBody* t = AddBody("t");
  block->AddBodyToGroup(t, false);
  TBody* u = AddBody("u");
  block->AddBodyToGroup(u, false);
  Fill();
  tree.SelectNode(Node("h2"));
  EXPECT_TRUE(tree.DragDrop(Node("u")));
  ASSERT_EQ(block->Bodies.size(), 3u);
  EXPECT_EQ(block->Bodies, (std::vector<TBody*>{t, h2, u}));
  // Stored indexes must follow the list: h2 takes 1 and u moves from 1 to 2. A stale index would
  // point at the wrong neighbour.
  EXPECT_EQ(h2->IndexInGroup, 1);
  EXPECT_EQ(u->IndexInGroup, 2);
  // Only h1 is left, so h2 was taken out of its former group and not listed in both.
  EXPECT_EQ(houses->Bodies, (std::vector<TBody*>{h1}));
  EXPECT_EQ(Notices(), 1);
}

// First a refusal, then a cascade. An object cannot be shown while its parent group is hidden, and
// toggling a group carries its new state down to nested groups and their bodies.
TEST_F(GuideTreeTest, VisibilityFollowsTheGroups) {
  TSoundsGroup* root = world.SoundCommander->SoundsGroups.front();
  TSoundsGroup* group = root->NewChildGroup("Группа");
  TSoundObj* snd = AddSound("ИШ");
  group->AddSoundToGroup(snd, false);
  group->Visible = false;
  snd->Visible = false;
  Fill();
  tree.SelectNode(Node("ИШ"));
  tree.ToggleVisibility();
  EXPECT_FALSE(snd->Visible);
  EXPECT_EQ(messages->Messages().back(), "Сперва включите видимость родительской группы!");
  EXPECT_EQ(Notices(), 0);

  TBodiesGroup* houses = world.BodiesGroups[1];
  TBodiesGroup* block = houses->MakeNewSubGroup("Квартал");
  TBodiesGroup* inner = block->MakeNewSubGroup("Двор");
  TBody* house = AddBody("Дом");
  block->AddBodyToGroup(house, false);
  TBody* shed = AddBody("Сарай");
  inner->AddBodyToGroup(shed, false);
  TSoundObj* outdoor = AddSound("Вентилятор");
  house->LinkedSounds.push_back(outdoor);
  // The groups and bodies above were added after the first fill, so the tree is filled again
  // before they are looked up.
  Fill();
  // The caption says 2 because the shed in the inner group counts along with the house.
  tree.SelectNode(Node("Квартал (2)"));
  tree.ToggleVisibility();
  EXPECT_FALSE(block->Visible);
  EXPECT_FALSE(house->Visible);
  EXPECT_FALSE(inner->Visible);
  EXPECT_FALSE(shed->Visible);
  EXPECT_EQ(Node("Дом")->StateImage, guideimages::kStateHidden) << "the tree was refilled";
  EXPECT_EQ(Notices(), 1);
  // The toggle refilled the tree, so the node is fetched afresh. This second toggle must restore
  // all four objects.
  tree.SelectNode(Node("Квартал (2)"));
  tree.ToggleVisibility();
  EXPECT_TRUE(block->Visible && house->Visible && inner->Visible && shed->Visible);

  tree.SelectNode(Node("Дом"));
  tree.ToggleVisibility();
  EXPECT_FALSE(house->Visible);
  EXPECT_FALSE(outdoor->Visible) << "a hidden building hides its linked outdoor sources";
  // Three successful toggles, three marks: hiding the block, showing it, hiding the house. The
  // refused one at the start added none, and the cascades add none of their own.
  EXPECT_EQ(Notices(), 3);
  house->LinkedSounds.clear();
}

// After a deletion the previous sibling is selected, but the delete callback may have freed that
// one as well, so the tree must check that it still exists before using it.
TEST_F(GuideTreeTest, DeleteKeySelectsTheNeighbourOnlyWhileItLives) {
  TBodiesGroup* houses = AddBody("first")->GetBodiesGroup();
  ASSERT_NE(houses, nullptr);
  AddBody("second");
  AddBody("third");
  Fill();
  std::vector<std::string> deleted;
  tree.DeleteSelected = [&] {
    // What the main window's delete does: the selected objects go, the tree is refilled.
    std::vector<TBody*> gone;
    // The doomed bodies are collected first because DeleteBody takes them out of the very list
    // this loop walks.
    for (TBody* body : houses->Bodies)
      if (body->Selected) gone.push_back(body);
    for (TBody* body : gone) {
      // The name is copied before the body is freed by the next call.
      deleted.push_back(body->Name);
      world.DeleteBody(body);
    }
    tree.FillGuide(&scene);
  };
  tree.SelectNode(Node("second"));
  tree.DeleteKey();
  EXPECT_EQ(deleted, (std::vector<std::string>{"second"}));
  ASSERT_NE(tree.SelectedNode(), nullptr);
  EXPECT_EQ(tree.SelectedNode()->Caption, "first");

  // The node and its previous sibling both go: what the refill selected stays.
  tree.SelectNode(Node("first"));
  // With "second" already gone, "first" is now the previous sibling of "third". Selecting both
  // makes the neighbour disappear together with the node.
  tree.SelectNode(Node("third"), true);
  tree.DeleteKey();
  EXPECT_TRUE(houses->Bodies.empty());
  EXPECT_NE(tree.SelectedNode(), nullptr);
}

// The buttons are forced on at the ends of the history, so it is the press itself that must notice
// there is nowhere to go.
TEST_F(GuideTreeTest, HistoryButtonsDisableThemselvesAtTheEnds) {
  TBody* a = AddBody("a");
  TBody* b = AddBody("b");
  Fill();
  tree.SelectNode(Node("a"));
  tree.SelectNode(Node("b"));
  // Index 1 is read from the history below, so at least two entries are needed.
  ASSERT_GE(world.SelectionHistory.size(), 2u);
  tree.RefreshUpDownButtons();
  EXPECT_TRUE(tree.PreviousEnabled);
  // Puts the history at its oldest entry with the button wrongly enabled. The press must leave the
  // index at 0 and switch the button off.
  world.CurSelectionHistoryIndex = 0;
  tree.PreviousEnabled = true;
  tree.PreviousButton();
  EXPECT_FALSE(tree.PreviousEnabled);
  EXPECT_EQ(world.CurSelectionHistoryIndex, 0);
  tree.NextEnabled = true;
  // Moves from 0 to 1 and selects the node of that entry. Previous then becomes available again,
  // since there is an older entry.
  tree.NextButton();
  EXPECT_EQ(world.CurSelectionHistoryIndex, 1);
  EXPECT_EQ(tree.SelectedNode()->Object, world.SelectionHistory[1]);
  tree.RefreshUpDownButtons();
  EXPECT_TRUE(tree.PreviousEnabled);
  (void)a;
  (void)b;
}

}  // namespace

namespace {

// Selecting an opening marks its whole chain of owners, from body to wall, while LastSelected
// names only the opening.
TEST_F(GuideTreeTest, WindowSelectsItsChainAndTheManagerIsSelectedAlways) {
  TBody* house = AddBody("Дом");
  house->Floors.push_back(std::make_unique<TFloor>(house));
  TFloor* floor = house->Floors[0].get();
  floor->Rooms.push_back(std::make_unique<TRoom>(floor));
  TRoom* room = floor->Rooms[0].get();
  room->RoomWalls.push_back(std::make_unique<TRoomWall>(room));
  TRoomWall* wall = room->RoomWalls[0].get();
  wall->Gaps.push_back(std::make_unique<TGap>(wall));
  TGap* window = wall->Gaps[0].get();
  Fill();
  tree.SelectNode(Node("Проём №1"));
  EXPECT_EQ(tree.ShownClass, "TGap");
  for (TWorldBasis* owner : std::vector<TWorldBasis*>{house, floor, room, wall, window})
    EXPECT_TRUE(owner->Selected) << owner->ClassName();
  EXPECT_EQ(world.LastSelected, window);

  TGuideNode* manager = Node("Инсоляция");
  ASSERT_NE(manager, nullptr);
  tree.SelectNode(manager);
  EXPECT_EQ(world.LastSelected, world.SolarManager.get());
  // Clears the selection, then names the manager as last selected by hand. A shortcut that skips
  // an object already last selected would leave it unselected here.
  ClearSelectionBuffer(world);
  world.LastSelected = world.SolarManager.get();
  tree.ShowProperties(world.SolarManager.get());
  EXPECT_TRUE(world.SolarManager->Selected) << "selected even when it is the last selected";
}

// The edit writes the same name back, yet the caption changes from "Карта[день]" to "Карта": after
// an edit the node shows the bare name without the current series.
TEST_F(GuideTreeTest, ValidatedEditLeavesAFieldCaptionedWithItsBareName) {
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone* field = world.DeloneList.back().get();
  field->Name = "Карта";
  field->ValuesNames = {"день", "ночь"};
  world.DeloneGroups.front()->AddItemToGroup(field, false);
  Fill();
  tree.SelectNode(Node("Карта[день]"));
  tree.Validate(1, 0, "Название", "Карта");
  EXPECT_NE(Node("Карта"), nullptr);
  EXPECT_EQ(Node("Карта[день]"), nullptr);
}

// The body is moved into a subgroup of its own, so it has no sibling to fall back on and the
// selection made by the refill has to stand.
TEST_F(GuideTreeTest, DeleteOfTheOnlyChildKeepsWhatTheRefillSelected) {
  TBody* lone = AddBody("один");
  TBodiesGroup* houses = lone->GetBodiesGroup();
  TBodiesGroup* block = houses->MakeNewSubGroup("Квартал");
  block->AddBodyToGroup(lone, false);
  Fill();
  tree.DeleteSelected = [&] {
    world.DeleteBody(lone);
    tree.FillGuide(&scene);
  };
  tree.SelectNode(Node("один"));
  tree.DeleteKey();
  EXPECT_TRUE(block->Bodies.empty());
  ASSERT_NE(tree.SelectedNode(), nullptr);
  EXPECT_EQ(tree.SelectedNode(), tree.Roots.front().get()) << "the refill selected the project";
}

}  // namespace

namespace {

// Two ways for objects to vanish under the tree: one body is deleted without a refill, and then a
// whole world is destroyed while a tree still shows it.
TEST_F(GuideTreeTest, FreedObjectsLeaveTheirNodesAndAClosedWorldEmptiesTheTree) {
  TBody* house = AddBody("Дом");
  Fill();
  TGuideNode* node = Node("Дом");
  ASSERT_NE(node, nullptr);
  world.DeleteBody(house);
  // The node pointer is still valid because nothing refilled the tree. Only its link to the body
  // is cleared.
  EXPECT_EQ(node->Object, nullptr) << "the node no longer carries the freed body";
  tree.SelectNode(node);  // nothing to show, nothing freed is reached
  EXPECT_EQ(editor.RowCount(), 0);

  // A second tree is used because the world it shows is destroyed inside the test, while the
  // fixture's world must last to the end.
  TProxyProperties otherEngine;
  TGuideTree other(otherEngine);
  int refills = 0;
  other.OnRefilled = [&] { ++refills; };
  {
    // The world is declared before the view, so at the end of the block the view goes first and
    // the world last. RemoveMirror detaches the view by then.
    auto closing = std::make_unique<TWorld>();
    closing->MakeInitialBodiesGroups();
    worldtest::RecordingMirror view(*closing, true);
    other.CurWorld = closing.get();
    other.FillGuide(&view);
    ASSERT_FALSE(other.Roots.empty());
    closing->RemoveMirror(&view);
  }
  EXPECT_TRUE(other.Roots.empty());
  EXPECT_EQ(other.CurWorld, nullptr);
  EXPECT_EQ(other.SelectedNode(), nullptr);
  // One refill comes from FillGuide and one from the emptying when the world closes, so listeners
  // hear of both.
  EXPECT_EQ(refills, 2);
}

}  // namespace

namespace {

// An open construction pick holds a bare pointer into a wall's record. When the wall's body is
// deleted, the tree must tell the pick to let go, and do so once.
TEST_F(GuideTreeTest, ConstructionPickForgetsItsRecordWhenItsOwnerGoes) {
  // Asked before OpenConstructionPick is assigned. Once it is set below, the same call returns an
  // action.
  EXPECT_EQ(tree.SelectIsolation(), nullptr) << "not offered without the catalogue";
  TBody* house = AddBody("Дом");
  house->Walls.push_back(std::make_unique<TWall>(house));
  TWall* wall = house->Walls[0].get();
  Fill();
  int page = 0;
  TSoundWallIsolation* target = nullptr;
  int forgotten = 0;
  // Stands in for the catalogue window: it keeps the page and the record pointer it was opened
  // with, so the test can see both.
  tree.OpenConstructionPick = [&](int p, TWorld*, TSoundWallIsolation* isolation, TSoundWallAbsorption*) {
    page = p;
    target = isolation;
  };
  tree.ForgetConstructionPick = [&] {
    target = nullptr;
    ++forgotten;
  };
  ASSERT_NE(tree.SelectIsolation(), nullptr);
  // A wall's sheet with its insulation group bound to the wall's record and the tree's action.
  engine.BuildSheet(wall, {"wall", [] {}}, {&world, {house, wall}}, [&] {
    auto group = engine.AddRow(nullptr, ppkExpand, pptString, "Звукоизоляция, дБ");
    // Binds the row to the wall's own record, not a copy. The click must hand over this very
    // address, which is compared with target below.
    group->BindRecord(wall->Props.SoundProps.Isolation);
    group->NameActions = {tree.SelectIsolation()};
  });
  const int row = editor.LineOf("Звукоизоляция, дБ");
  ASSERT_GE(row, 0);
  // The click falls 5 units into the last 18 of the first column, on the row found above, which is
  // where the row's name action is hit.
  engine.MouseDown(TMouseButton::Left, {}, editor.Widths[0] - 18 + 5, editor.CellY(row));
  EXPECT_EQ(page, 9);
  EXPECT_EQ(target, &wall->Props.SoundProps.Isolation);

  // Deleting the house frees its wall and the record target points to, so the forget callback must
  // have run by the time this returns.
  world.DeleteBody(house);
  EXPECT_EQ(target, nullptr) << "the pick no longer holds the freed wall's record";
  EXPECT_EQ(forgotten, 1);
  // A second deletion, of a body unrelated to the pick, must not call back again: the count stays
  // at 1.
  world.DeleteBody(AddBody("Сарай"));
  EXPECT_EQ(forgotten, 1) << "the pick was dropped once";
}

}  // namespace
