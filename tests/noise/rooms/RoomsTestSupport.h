#pragma once
// A building with one room of 10 x 5 x 3 m for the room-acoustics tests: walls, floor and ceiling
// with known absorption, the world's report on a fresh sheet, and look-ups of protocol rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/ExcelReport.h"
#include "platform/Workbook.h"
#include "support/EmissionFixture.h"
#include "world/bodies/InteriorFixtures.h"

namespace roomstest {

// Absorption coefficient alfa in every band, with the material's name.
inline TSoundWallAbsorption Absorbing(double alfa, const std::string& name = "") {
  TSoundWallAbsorption absorption;
  absorption.Name = name;
  absorption.Koef.isOktav = true;
  absorption.Koef.OktavVals.fill(alfa);
  return absorption;
}

// The positions (from 1) of the cell's characters in that script.
inline std::vector<int> ScriptPositions(const platform::Worksheet& sheet, int row, int col,
                                        platform::FontScript script) {
  std::vector<int> positions;
  const std::string text = sheet.Text(row, col);
  for (int pos = 1; !testsupport::CharacterAt(text, pos).empty(); ++pos) {
    if (sheet.CharacterFont(row, col, pos).Script == script) positions.push_back(pos);
  }
  return positions;
}
inline std::vector<int> Subscripts(const platform::Worksheet& sheet, int row, int col) {
  return ScriptPositions(sheet, row, col, platform::FontScript::Subscript);
}
inline std::vector<int> Superscripts(const platform::Worksheet& sheet, int row, int col) {
  return ScriptPositions(sheet, row, col, platform::FontScript::Superscript);
}

// Turns both protocol switches off when the test ends.
struct ProtocolSwitchesOff {
  ~ProtocolSwitchesOff() { SetExcelProtocol(false); }
};

// The room "Цех" of 10 x 5 m and 3 m high on the ground storey of a building 20 x 10 x 12 m. Its
// walls absorb 0.1, its floor 0.2 and its ceiling 0.3 in every band: S = 190 m², A = 34 m².
class RoomWorld {
 public:
  RoomWorld() {
    floor = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
    for (const auto& wall : room->RoomWalls) wall->Props.SoundProps.Absorption = Absorbing(0.1, "штукатурка");
    room->RoomFloorWall->Props.SoundProps.Absorption = Absorbing(0.2, "линолеум");
    room->RoomUpWall->Props.SoundProps.Absorption = Absorbing(0.3, "плита");
  }
  virtual ~RoomWorld() = default;

  TWorld& World() { return building.world; }
  TSoundCommander& Commander() { return *building.world.SoundCommander; }
  TExcelReport& Report() { return *building.world.ExcelReport; }
  // The room's wall from one plan corner to another.
  TRoomWall& Wall(double x0, double y0, double x1, double y1) {
    TRoomWall* wall = interiortest::WallAlong(*room, TXYZ{x0, y0, 0}, TXYZ{x1, y1, 0});
    EXPECT_NE(wall, nullptr);
    return *wall;
  }
  // An opening of the wall of that width and height, added whatever its size.
  TGap& AddGap(TRoomWall& wall, double width, double height, double alfa) {
    wall.Gaps.push_back(std::make_unique<TGap>(&wall));
    TGap& gap = *wall.Gaps.back();
    gap.GapWidth = width;
    gap.GapHeight = height;
    gap.Props.SoundProps.Absorption = Absorbing(alfa, "стекло");
    return gap;
  }

  // A body of the world standing in the room on the plan rectangle, visible.
  TBody* AddBodyInRoom(std::uint8_t tip, double x0, double y0, double x1, double y1, double height,
                       const std::string& name) {
    TBody* body = World().AddBody(bodytest::MakeBuilding(x0, y0, x1, y1, 0, height), false);
    body->BodyTip = tip;
    body->Visible = true;
    body->Name = name;
    room->Bodies.push_back(body);
    return body;
  }

  // Both switches as asked, into a new sheet whose CurRow is 0.
  platform::Worksheet& StartProtocol(bool on = true, bool detail = true) {
    ExcelProtocolOn = on;
    ExcelProtocolDetail = detail;
    Report().Init();
    Report().ForceNewSheet();
    Report().CurRow = 0;
    return *Report().CurSheet;
  }
  platform::Worksheet& Sheet() { return *Report().CurSheet; }
  int CurRow() { return Report().CurRow; }
  // Texts of column 1 of rows 1..CurRow.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int row = 1; row <= CurRow(); ++row) captions.push_back(Sheet().Text(row, 1));
    return captions;
  }

  ProtocolSwitchesOff switchesOff;
  interiortest::BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* room = nullptr;
};

class RoomAcousticsTest : public ::testing::Test, public RoomWorld {};

}  // namespace roomstest
