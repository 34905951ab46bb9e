#include "noise/propagation/ProtocolTrace.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/SoundObj.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/PropagationTestSupport.h"
#include "noise/propagation/ScreeningPaths.h"

namespace {

class ProtocolTraceRows : public proptest::ProtocolFixture {
 protected:
  ProtocolTraceRows() : sound(&world) { sound.Name = "ИШ1"; }

  // Every cell text of the rows written so far, row by row.
  std::vector<std::string> writtenRows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= rowsWritten(); ++row) {
      std::string text;
      for (int col = 1; col <= kLastBandColumn; ++col) text += cell(row, col) + "|";
      rows.push_back(text);
    }
    return rows;
  }
  void restartSheet() { report().CurRow = 0; }

  TRowsOwner owner() { return {&sound, {true, true}, "ИШ1_мн.(1)"}; }

  TSoundObj sound;
};

const TGroundRegions kHardToPorous{0, 1, 0.7, 1.5, 4, 300};
const TGroundRegions kPorousToHard{1, 0, 0.2, 2, 1.5, 80};

// A trace written by hand: the writer writes each entry's rows in the order they were recorded,
// from the records alone.
TEST_F(ProtocolTraceRows, TheWriterWritesEachEntryInTheOrderRecorded) {
  TProtocolTrace trace;
  trace.Add(TGroundRows{kHardToPorous, GroundTermsOf(kHardToPorous)});
  trace.Add(TFoliageRow{75, FoliageTermsOf(75)});
  trace.Add(TObstacleRows{owner()});
  trace.Add(TGroundRows{kPorousToHard, GroundTermsOf(kPorousToHard)});
  WriteTraceRows(report(), trace.Entries(), Context(false).Propagation());
  ASSERT_EQ(rowsWritten(), 10);
  EXPECT_EQ(cell(1, 3), "Gs = 0\nhs = 1.5м");
  EXPECT_EQ(cell(3, 3), "Gm = 0.7");
  EXPECT_EQ(cell(5, 3), "df = 75.0м");
  EXPECT_EQ(bands(5),
            (std::vector<std::string>{"0.0", "1.5", "2.3", "3.0", "3.8", "4.5", "6.0", "6.8", "9.0"}));
  EXPECT_NE(writtenRows()[5].find("Источник внутри препятствия"), std::string::npos) << writtenRows()[5];
  EXPECT_EQ(cell(7, 3), "Gs = 1\nhs = 2м");
  EXPECT_EQ(cell(9, 3), "Gm = 0.2");
}

// Each step of the way records its part and terms into the open trace and writes nothing itself;
// the trace's rows are those the step writes when it is called on its own.
TEST_F(ProtocolTraceRows, AStepRecordsIntoTheOpenTraceWhatItWritesOnItsOwn) {
  struct Step {
    const char* name;
    std::function<void(TCalcContext&)> run;
    std::function<void(const TTraceEntry&)> checkEntry;
  };
  const std::vector<Step> steps = {
      {"ground",
       [](TCalcContext& context) {
         TSoundVals Agr;
         Agr.Clear();
         GroundAgrOfRegions(Agr, kHardToPorous, context);
       },
       [](const TTraceEntry& entry) {
         const auto* rows = std::get_if<TGroundRows>(&entry);
         ASSERT_NE(rows, nullptr);
         EXPECT_EQ(rows->Regions.Gm, kHardToPorous.Gm);
         EXPECT_EQ(rows->Terms.Agr, GroundTermsOf(kHardToPorous).Agr);
       }},
      {"foliage",
       [](TCalcContext& context) {
         TSoundVals Afol;
         CalcFoliageAfol(Afol, 75, context);
       },
       [](const TTraceEntry& entry) {
         const auto* row = std::get_if<TFoliageRow>(&entry);
         ASSERT_NE(row, nullptr);
         EXPECT_EQ(row->Length, 75);
         EXPECT_EQ(row->Afol, FoliageTermsOf(75));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    restartSheet();
    TCalcContext alone = Context(true);
    step.run(alone);
    const std::vector<std::string> expected = writtenRows();
    ASSERT_FALSE(expected.empty());

    restartSheet();
    TCalcContext context = Context(true);
    TProtocolTrace trace;
    context.SetOpenTrace(&trace);
    step.run(context);
    context.SetOpenTrace(nullptr);
    EXPECT_EQ(rowsWritten(), 0) << "the step wrote rows while the trace was open";
    ASSERT_EQ(trace.Entries().size(), 1u);
    step.checkEntry(trace.Entries().front());
    WriteTraceRows(report(), trace.Entries(), context.Propagation());
    EXPECT_EQ(writtenRows(), expected);
  }
}

// A source's trace is opened only while the calculation writes a protocol, and an inner entry of
// the propagation records into the trace already open.
TEST_F(ProtocolTraceRows, TheTraceIsOpenOnlyWhileAProtocolIsWritten) {
  struct Case {
    const char* name;
    bool withReport;
    bool protocolOn;
    bool detail;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"no report", false, true, true, false},
      {"protocol off", true, false, true, false},
      {"protocol on, detail off (short forms)", true, true, false, true},
      {"protocol and detail on", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExcelProtocolOn = c.protocolOn;
    ExcelProtocolDetail = c.detail;
    TCalcContext context(c.withReport ? &report() : nullptr);
    SetExcelProtocol(false);
    {
      TSourceTrace outer(context);
      TProtocolTrace* open = context.OpenTrace();
      EXPECT_EQ(open != nullptr, c.opens);
      {
        TSourceTrace inner(context);
        EXPECT_EQ(context.OpenTrace(), open);
      }
      EXPECT_EQ(context.OpenTrace(), open) << "the inner entry closed the outer trace";
    }
    EXPECT_EQ(context.OpenTrace(), nullptr);
  }
}

// A failing computation still has the rows of the steps done before the failure written, once,
// and the failure reaches the caller; the trace is closed.
TEST_F(ProtocolTraceRows, RowsRecordedBeforeAFailureAreWrittenAndTheFailureGoesOn) {
  TCalcContext context = Context(true);
  EXPECT_THROW(ComputeThenWriteRows(context,
                                    [&]() -> int {
                                      TSoundVals Afol;
                                      CalcFoliageAfol(Afol, 75, context);
                                      EXPECT_EQ(rowsWritten(), 0);
                                      throw std::runtime_error("a failure after the foliage");
                                    }),
               std::runtime_error);
  ASSERT_EQ(rowsWritten(), 1);
  EXPECT_EQ(cell(1, 3), "df = 75.0м");
  EXPECT_EQ(context.OpenTrace(), nullptr);

  restartSheet();
  const int levels = ComputeThenWriteRows(context, [&] {
    TSoundVals Afol;
    CalcFoliageAfol(Afol, 20, context);
    CalcFoliageAfol(Afol, 75, context);
    return 7;
  });
  EXPECT_EQ(levels, 7);
  ASSERT_EQ(rowsWritten(), 2);
  EXPECT_EQ(cell(1, 3), "df = 20.0м");
  EXPECT_EQ(cell(2, 3), "df = 75.0м");
}

// The screens of a way written from a hand-made outcome: each path in short form with its own path
// difference and Dz, the uncapped total, then the total after the cap the record holds.
TEST_F(ProtocolTraceRows, ScreeningRowsShowTheOutcomeRecorded) {
  TScreeningOutcome outcome;
  TScreeningPath over;
  over.Side = TScreeningSide::Up;
  over.z = 0.5;
  over.Dz.fill(22);
  TScreeningPath left;
  left.Side = TScreeningSide::Left;
  left.z = 1.25;
  left.Dz.fill(18);
  outcome.Paths.push_back(over);
  outcome.Paths.push_back(left);
  outcome.Uncapped.fill(23.4);
  outcome.Cap = 20;
  outcome.Capped = true;
  TOktavArray total{};
  total.fill(20);
  TProtocolTrace trace;
  trace.Add(TScreeningRows{outcome, total, true});
  WriteTraceRows(report(), trace.Entries(), Context(false).Propagation());
  ASSERT_EQ(rowsWritten(), 5);
  EXPECT_EQ(cell(2, 1), "Снижение уровня звукового давления препятствием сверху от трассы ИШ-РТ, Dz1, дБ");
  EXPECT_EQ(cell(2, 3), "z = 0.50м (разность путей)");
  EXPECT_EQ(bands(2), std::vector<std::string>(kOktavCount, "22.0"));
  EXPECT_EQ(cell(3, 1), "Снижение уровня звукового давления препятствием слева от трассы ИШ-РТ, Dz2, дБ");
  EXPECT_EQ(cell(3, 3), "z = 1.25м (разность путей)");
  EXPECT_EQ(bands(3), std::vector<std::string>(kOktavCount, "18.0"));
  EXPECT_EQ(cell(4, 1), "Общее снижение уровня звука препятствием Dz, дБ");
  EXPECT_EQ(bands(4), std::vector<std::string>(kOktavCount, "23.4"));
  EXPECT_NE(cell(5, 1).find("(20 дБ)"), std::string::npos) << cell(5, 1);
  EXPECT_EQ(bands(5), std::vector<std::string>(kOktavCount, "20.0"));
}

}  // namespace
