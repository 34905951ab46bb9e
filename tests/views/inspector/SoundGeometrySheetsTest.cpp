// The geometry and directivity pages of the noise source dialog, edited as a person does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Gives each test a building with one floor, one room and one wall. The world owns the body and
// the body owns the rest, so house, room and wall are plain pointers into that tree.
class SoundGeometrySheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  SoundGeometrySheetTest() {
    auto body = std::make_unique<TBody>(kBodyBuilding);
    body->Name = "Корпус 1";
    house = world.AddBody(std::move(body), false);
    house->Floors.push_back(std::make_unique<TFloor>(house));
    house->Floors[0]->Rooms.push_back(std::make_unique<TRoom>(house->Floors[0].get()));
    room = house->Floors[0]->Rooms[0].get();
    room->Name = "Цех";
    room->RoomWalls.push_back(std::make_unique<TRoomWall>(room));
    wall = room->RoomWalls[0].get();
    // The wall's thickness counts in the distance to the measuring point behind it, so the offsets
    // checked below depend on this number.
    wall->Props.Width = 0.3;
  }
  // A composite point source on the wall, 0.5 m in front of it, its measuring point 1 m behind it.
  TSoundObj* CompositeOnWall() {
    TSoundObj* snd = NewSource("Окно");
    snd->isComplexSound = true;
    snd->ParentBody = house;
    snd->ParentRoom = room;
    snd->ParentRoomWall = wall;
    // The parent point is the origin and the normal runs along X, so an offset along the normal
    // can be read straight from the x coordinate.
    snd->ParentPoint = {0, 0, 0};
    snd->ParentNormal = {1, 0, 0};
    snd->Direction = {1, 0, 0};
    snd->PointGeometry()->pnt = {0.5, 0, 0};
    snd->ComplexMicrof = std::make_unique<TMicrofObj>(&world);
    // The point lies behind the wall: 0.3 m of thickness plus the 1 m offset gives x = -1.3.
    snd->ComplexMicrof->Coord = {-1.3, 0, 0};
    return snd;
  }
  // Vertices stand 10 m apart along X and the length is stored by hand to match: four vertices
  // give 10 * (4 - 1) = 30.
  TSoundObj* LineSource(int vertices) {
    TSoundObj* snd = NewSource("Линия", kSoundLine);
    auto line = std::make_unique<TPolyLineBody>();
    for (int i = 0; i < vertices; ++i) line->AddVertex({10.0 * i, 0, 0}, 0);
    line->LineLength = 10.0 * (vertices - 1);
    // The source only points at the line, so the pointer is taken before ownership moves to the
    // world's list; after the move, line would be null.
    snd->Geometry = line.get();
    world.WPolyLineBodyes.push_back(std::move(line));
    return snd;
  }

  TBody* house = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
};

TEST_F(SoundGeometrySheetTest, PointPageRowsFollowWhereTheSourceSits) {
  // One placement of a source: four flags that set it up, the captions that must and must not be
  // on the page, and whether the coordinates are locked.
  struct Case {
    const char* name;
    bool channel;
    bool composite;
    bool inRoom;
    bool body;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    bool coordsReadOnly;
  };
  const std::vector<Case> cases = {
      {"outdoors, free", false, false, false, false,
       {"Координаты ИШ, м", "Габариты ИШ, м", "Родительский объект"},
       {"Отступ от объекта, м", "Поддерживать связь", "Помещение"}, false},
      {"outdoors on a body", false, false, false, true,
       {"Родительский объект", "Отступ от объекта, м", "Поддерживать связь"}, {"Помещение"}, false},
      {"sound channel", true, true, true, true,
       {"Координаты ИШ, м", "Помещение"},
       {"Габариты ИШ, м", "Отступ для источника (после преграды), м", "Родительский объект"}, false},
      {"composite in a room", false, true, true, true,
       {"Габариты ИШ, м", "Помещение", "Отступ для источника (после преграды), м",
        "Отступ для комплексной точки (перед преградой), м"},
       {"Родительский объект"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own new source, so no flag or parent carries over from the case before.
    TSoundObj* snd = NewSource(c.name);
    snd->isSoundChannel = c.channel;
    snd->isComplexSound = c.composite;
    if (c.inRoom) snd->ParentRoom = room;
    if (c.body) snd->ParentBody = house;
    engine.AddSoundPointGeometryToProxy(snd);
    for (const auto& key : c.present) EXPECT_TRUE(Has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(Has(key)) << key;
    EXPECT_EQ(ReadOnly("X"), c.coordsReadOnly);
    // The sound channel's page has no size group, so its width is looked up only where the group
    // exists.
    if (Has("Габариты ИШ, м")) {
      EXPECT_EQ(ReadOnly("Ширина, м"), c.composite);
    }
  }
  TSoundObj* free = NewSource("free");
  engine.AddSoundPointGeometryToProxy(free);
  EXPECT_EQ(editor.ValueOf("Родительский объект"), "нет");
  EXPECT_EQ(Row("Родительский объект").ValueActions.size(), 2u);
}

TEST_F(SoundGeometrySheetTest, TypingACoordinateMovesTheSourceAndThePageIsBuiltAgain) {
  TSoundObj* snd = NewSource("Вентилятор");
  engine.AddSoundPointGeometryToProxy(snd);
  // Only the address is kept, to be compared later. The row itself may be gone after the edit, so
  // it must not be read through this pointer.
  const TProxyItem* before = &Row("X");
  Edit("X", "7.25");
  EXPECT_EQ(snd->PointGeometry()->pnt.x, 7.25);
  EXPECT_NE(&Row("X"), before) << "the point page rebuilds after every edit";
  EXPECT_EQ(editor.ValueOf("X"), "7.25");
  // The group's own line sums up its children. NewSource puts a point at (1, 2, 3), so after the
  // edit only the first number differs.
  EXPECT_EQ(editor.ValueOf("Координаты ИШ, м"), "[7.25; 2; 3]");
  const auto& executed =
      dynamic_cast<const platform::RecordingMainWindow&>(platform::MainWindow()).ExecutedActions();
  EXPECT_EQ(executed, std::vector<std::string>{"RefreshGuide"}) << "the coordinates' group refills the tree";
  Edit("Ширина, м", "2");
  EXPECT_EQ(snd->InitialData.SrcWidth, 2);
  EXPECT_EQ(Logged("FillLwHeader"), 1) << "the sizes' group refreshes the power header";
}

TEST_F(SoundGeometrySheetTest, TypingTheDistancesMovesACompositeSourceAndItsPoint) {
  TSoundObj* snd = CompositeOnWall();
  engine.AddSoundPointGeometryToProxy(snd);
  EXPECT_EQ(editor.ValueOf("Отступ для источника (после преграды), м"), "0.5");
  // The shown offset is measured from the far face of the wall: 1.3 - 0.3 = 1.
  EXPECT_EQ(editor.ValueOf("Отступ для комплексной точки (перед преградой), м"), "1") << "the wall's 0.3 m is taken off";
  // The offset runs from the parent point along the normal, so 2 m from the origin along (1, 0, 0)
  // puts the source at x = 2.
  Edit("Отступ для источника (после преграды), м", "2");
  EXPECT_NEAR(snd->PointGeometry()->pnt.x, 2, 1e-12);
  EXPECT_EQ(editor.ValueOf("Отступ для источника (после преграды), м"), "2");

  TSoundObj* inward = CompositeOnWall();
  inward->ComplexRoom = room;
  engine.AddSoundPointGeometryToProxy(inward);
  // Typing runs the same sum backwards: 1.5 m plus the wall's 0.3 m, on the side away from the
  // normal, gives x = -1.8.
  Edit("Отступ для комплексной точки (перед преградой), м", "1.5");
  EXPECT_NEAR(inward->ComplexMicrof->Coord.x, -1.8, 1e-12);
  EXPECT_EQ(editor.ValueOf("Отступ для комплексной точки (перед преградой), м"), "1.5");
}

TEST_F(SoundGeometrySheetTest, LinePageShowsEveryVertexOpenAndTransportLinesTheirAxisShift) {
  TSoundObj* snd = LineSource(4);
  snd->ParentBody = house;
  engine.AddSoundLineGeometryToProxy(snd);
  EXPECT_EQ(ChildKeys("Координаты ИШ, м"), (std::vector<std::string>{"Точка 1", "Точка 2", "Точка 3", "Точка 4"}));
  EXPECT_GE(editor.LineOf("Z"), 0) << "the vertex groups are open";
  EXPECT_TRUE(Has("Родительский объект"));
  EXPECT_TRUE(Has("Поддерживать связь"));
  EXPECT_EQ(editor.ValueOf("Протяжённость, м"), "30");
  EXPECT_TRUE(ReadOnly("Протяжённость, м"));
  // Each vertex has its own X row and the lookup returns the first, so the edit lands on vertex 0.
  const TProxyItem* before = &Row("X");
  Edit("X", "-5");
  EXPECT_EQ(snd->LineGeometry()->Verts[0]->pnt.x, -5);
  // The same address means the row outlived the edit, unlike on the point and area pages, where a
  // new row is expected.
  EXPECT_EQ(&Row("X"), before) << "the line page is not rebuilt after an edit";

  // The same source, still tied to the house, is shown again as transport. The parent row goes
  // although ParentBody is set, and the coordinates become read-only.
  snd->InitialData.SoundTip = kSoundTipTransport;
  engine.AddSoundLineGeometryToProxy(snd);
  EXPECT_TRUE(Has("Сдвиг от оси полотна, м"));
  EXPECT_FALSE(Has("Родительский объект"));
  EXPECT_TRUE(ReadOnly("X"));
}

TEST_F(SoundGeometrySheetTest, AreaPageOfACompositeSourceShowsItsOffsetsAndReadOnlyVertices) {
  TSoundObj* snd = NewSource("Проём", kSoundArea);
  auto area = std::make_unique<TPolygonBody>();
  // A right triangle with legs of 2 and 3 in the plane x = 0, so its area is 2 * 3 / 2 = 3, stored
  // by hand below.
  for (TXYZ p : {TXYZ{0, 0, 0}, TXYZ{0, 2, 0}, TXYZ{0, 2, 3}}) area->AddVertex(p, 0);
  area->Surface = 3;
  snd->Geometry = area.get();
  world.WPolygonBodyes.push_back(std::move(area));
  snd->isComplexSound = true;
  snd->ParentBody = house;
  snd->ParentDeltaShift = 0.4;
  engine.AddSoundSurfaceGeometryToProxy(snd);
  EXPECT_FALSE(Has("Родительский объект"));
  EXPECT_EQ(editor.ValueOf("Отступ для источника (после преграды), м"), "0.4");
  EXPECT_TRUE(Has("Отступ для комплексной точки (перед преградой), м"));
  EXPECT_EQ(ChildKeys("Координаты ИШ, м").size(), 3u);
  EXPECT_TRUE(ReadOnly("X"));
  EXPECT_EQ(editor.ValueOf("Площадь, м2"), "3");
  const TProxyItem* before = &Row("Площадь, м2");
  // On this page the offset is a stored field of the source, so the edit is checked in
  // ParentDeltaShift and not in the vertices.
  Edit("Отступ для источника (после преграды), м", "0.6");
  EXPECT_EQ(snd->ParentDeltaShift, 0.6);
  EXPECT_NE(&Row("Площадь, м2"), before) << "the area page rebuilds after every edit";
}

TEST_F(SoundGeometrySheetTest, DirectivityPageShowsTheDiagramOnlyWhileItIsUsed) {
  TSoundObj* snd = NewSource("Вентилятор");
  // The two angles belong to the dialog, not to the source; the page reads and writes them through
  // references the host returns.
  dialog.Horizontal = 30;
  engine.AddSoundDirectivityToPrixy(snd);
  EXPECT_EQ(AllKeys(), (std::vector<std::string>{"Вектор направленности", "Угол от OX по горизонтали,°",
                                                 "Угол от OX по вертикали,°", "Учёт направленности"}));
  EXPECT_EQ(editor.ValueOf("Угол от OX по горизонтали,°"), "30");
  Edit("Угол от OX по вертикали,°", "10");
  EXPECT_EQ(dialog.Vertical, 10);
  EXPECT_EQ(Logged("ChangeDirAngle"), 1);
  ClickCheckBox("Учёт направленности");
  EXPECT_TRUE(snd->UseDirection);
  EXPECT_EQ(Logged("InitSoundDirection"), 1);
  EXPECT_GE(editor.LineOf("Отклонения от ненаправленного"), 0) << "the dialog's view is rebuilt with the diagram";
  EXPECT_TRUE(ChildKeys("Отклонения от ненаправленного").empty());
  // Icon 1 of the group adds an angle. The fake dialog gives each new one 15 degrees times the new
  // count, so three clicks give 15, 30 and 45.
  ClickNameIcon("Отклонения от ненаправленного", 1);
  ClickNameIcon("Отклонения от ненаправленного", 1);
  ClickNameIcon("Отклонения от ненаправленного", 1);
  snd->InitialData.OktavDirectivity.Directions[2].Angle = 45;
  engine.ReAddValuseList();
  EXPECT_EQ(ChildKeys("Отклонения от ненаправленного"),
            (std::vector<std::string>{"Угол отклонения: 15.0 °", "Угол отклонения: 30.0 °", "Угол отклонения: 45.0 °"}));
  EXPECT_EQ(ChildKeys("Угол отклонения: 45.0 °").front(), "Δ,дБ на 31.5 Гц");
  EXPECT_EQ(ChildKeys("Угол отклонения: 45.0 °").back(), "Δ,дБ на 8000 Гц");
  // The icon deletes the entry whose index the row carries, here 1. The 45 degree entry then moves
  // from index 2 to index 1, which is where the edit below must land.
  ClickNameIcon("Угол отклонения: 30.0 °");
  ASSERT_EQ(snd->InitialData.OktavDirectivity.Directions.size(), 2u);
  EXPECT_EQ(snd->InitialData.OktavDirectivity.Directions[1].Angle, 45);
  Expand("Угол отклонения: 45.0 °");
  Edit("Δ,дБ на 1000 Гц", "-3");
  EXPECT_EQ(snd->InitialData.OktavDirectivity.Directions[1].Val[5], -3);
}

}  // namespace
