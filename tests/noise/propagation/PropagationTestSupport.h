#pragma once
// Shared pieces of the propagation tests: a world with a started protocol sheet, calculation
// contexts that write to it or not, row readers for that sheet, and a flat relief whose ground
// factor is set per face.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"

namespace proptest {

class ProtocolFixture : public ::testing::Test {
 protected:
  ProtocolFixture() {
    report().Init();
    report().ForceNewSheet();
  }
  ~ProtocolFixture() override { SetExcelProtocol(false); }

  // A calculation with the world's atmosphere that writes its detail rows to the sheet (rows) or
  // writes none. The switches are copied when it is made, so they are put back at once.
  TCalcContext Context(bool rows) {
    SetExcelProtocol(rows);
    TCalcContext context(&report());
    SetExcelProtocol(false);
    context.InitCalcParams(params());
    return context;
  }

  // Runs write with a context for every combination of the two switch copies: rows come only when
  // both were set when the context was made, whatever the switches say afterwards.
  template <typename Write>
  void ExpectRowsOnlyWithBothSwitches(Write write) {
    for (bool on : {false, true}) {
      for (bool detail : {false, true}) {
        report().CurRow = 0;
        ExcelProtocolOn = on;
        ExcelProtocolDetail = detail;
        TCalcContext context(&report());
        context.InitCalcParams(params());
        SetExcelProtocol(!(on && detail));
        write(context);
        EXPECT_EQ(rowsWritten() > 0, on && detail) << "protocol " << on << ", detail " << detail;
      }
    }
    SetExcelProtocol(false);
  }

  TExcelReport& report() { return *world.ExcelReport; }
  platform::Worksheet& sheet() { return *report().CurSheet; }
  int rowsWritten() { return report().CurRow; }
  TSoundCalcParams& params() { return world.SoundCommander->SoundParams; }

  std::string cell(int row, int col) { return sheet().Text(row, col); }
  // The nine band cells of a row.
  std::vector<std::string> bands(int row) {
    std::vector<std::string> texts;
    for (int col = kFirstBandColumn; col <= kLastBandColumn; ++col) texts.push_back(cell(row, col));
    return texts;
  }
  bool merged(int row, int firstCol, int lastRow, int lastCol) {
    const auto area = sheet().MergeAreaOf(row, firstCol);
    return area && *area == platform::TCellRange{row, firstCol, lastRow, lastCol};
  }

  // A flat relief of 10 m squares over (0, 0)-(nx·10, ny·10) with the ground factor of each face
  // given by its centroid; it becomes the world's relief.
  TBody* AddRelief(int nx, int ny, const std::function<double(const TXYZ&)>& G) {
    TBody* relief = world.AddBody(bodytest::MakeReliefGrid(nx, ny, 10, bodytest::Flat), false);
    for (const auto& face : relief->Faces) face->Gval = G(face->Centroid);
    world.Relief = relief;
    return relief;
  }

  TWorld world;
};

}  // namespace proptest
