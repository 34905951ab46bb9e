#pragma once
// A world with a transport flow for the tests of the transport emission models: the reference
// lists as the program fills them (the kind lists with their fixed rows), transport spectra of
// known values, and the lists of the process put back at the end of each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/emission/TransportBranches.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "support/EmissionFixture.h"
#include "support/ReferenceListsGuard.h"

namespace testsupport {

// The spectra of the test: rows 14 to 18 (authored in the reference database) have fixture
// values, each without a 31.5 Hz band; rows 19 to 22 hold what the database upgrade writes.
inline constexpr TOktavArray kFixtureRoadScale = {-999, -2, -4, -6, -8, -3, -10, -14, -20};
inline constexpr TOktavArray kFixtureTramScale = {-999, -1, -2, -3, -4, -5, -6, -7, -8};
inline constexpr TOktavArray kFixturePassengerScale = {-999, -12, -14, -16, -6, -4, -6, -11, -22};
inline constexpr TOktavArray kFixtureFreightScale = {-999, 2, -5, -6, -3, -5, -7, -12, -21};
inline constexpr TOktavArray kFixtureSuburbanScale = {-999, -15, -17, -17, -4, -3, -6, -13, -24};
inline constexpr TOktavArray kGostPassengerScale = {-999, -12.6, -15.5, -18.4, -5.6,
                                                    -3.7, -6.4,  -11.5, -23.4};
inline constexpr TOktavArray kGostFreightScale = {-999, 2.8, -5.8, -6, -2.5, -5.2, -7, -12.1, -21.8};
inline constexpr TOktavArray kGostMotorCarScale = {-999, -15.1, -17, -17.3, -4.3, -3.3, -6.2, -13.5, -24.2};
inline constexpr TOktavArray kGostHighSpeedScale = {-999, 1, -4.5, -13.9, -7.2, -4.6, -5.1, -10.8, -19.4};
// Rows 23 to 28, the scales of SP 276.1325800.2016 as the upgrade to database version 328 writes
// them.
inline constexpr TOktavArray kSP276RoadScale = {-999, 8.4, 2, -1, -3.8, -3.7, -7.4, -12.3, -20.3};
inline constexpr TOktavArray kSP276TrolleybusScale = kSP276RoadScale;
inline constexpr TOktavArray kSP276TramScale = {-999, -12.6, -15.5, -18.4, -5.6, -3.7, -6.4, -11.5, -23.4};
inline constexpr TOktavArray kSP276MetroScale = {-999, -14.3, -14.7, -17.5, -4.2, -3.5, -6.2, -12.4, -23.4};
inline constexpr TOktavArray kSP276FastVesselScale = {-999, -12, -9, -6, -6, -2, -11, -22, -34};
inline constexpr TOktavArray kSP276VesselScale = {-999, -10, -8, -7, -10, -4, -5, -14, -23};

class TransportTest : public EmissionTest {
 protected:
  TransportTest();
  ~TransportTest() override;

  // A transport line source of that length along the x axis, computed from its traffic
  // (CalcLa), its bands converted by LineLwEquation 2 (left at the reference distance) unless a
  // test says otherwise.
  TSoundObj& Flow(int RoadTip, double length = 100);
  TInitialSoundVals& Data() { return flow->InitialData; }
  TNRoad& Road() { return flow->InitialData.Road; }
  // GetRoadLw of the flow, with MaxSpectr cleared first as the dispatcher does.
  TDayNightVals Power();
  // GetSP276RoadLw of the flow, likewise.
  TDayNightVals SP276Power();
  // Runs one emission branch alone on a cleared result and MaxSpectr, writing its rows to
  // protocol (none for null): the levels it leaves at its reference distance. A failure of the
  // branch (of its protocol rows too) reaches the caller.
  void RunBranch(void (*branch)(TTransportRun&), TDayNightVals& levels, TExcelReport* protocol = nullptr);

  TSoundObj* flow = nullptr;

 private:
  ReferenceListsGuard lists_;
};

// The A-level of nine bands.
double ALevel(const TOktavArray& bands);

// An A-level spread by an octave scale as the branches spread it (a band below 0.001 empty),
// term then added to every band that holds a level.
TOktavArray Spread(double level, const TOktavArray& scale, double term = 0);

// The nine bands agree within tolerance, each band named on failure.
void ExpectBands(const TOktavArray& actual, const TOktavArray& expected, double tolerance = 1e-9);

// The layout of a protocol row as the tests compare it.
struct TExpectedRow {
  // Column-1 text.
  std::string caption;
  // Merged cell ranges of the row, "1-3 5-7 8-10 11-15".
  std::string merges;
  // Row height; 0 for none set.
  double height = 0;
  // Column-4 text.
  std::string origin;
};

// The merged ranges that start in the row, as TExpectedRow::merges writes them.
std::string RowMerges(const platform::Worksheet& sheet, int row);

// Rows first, first + 1, ... have the expected captions, merges, heights and origins.
void ExpectRows(const platform::Worksheet& sheet, int first, const std::vector<TExpectedRow>& rows);

// Characters start .. start + length - 1 of cell 1 of the row are subscript and read text; the
// character after them is not.
void ExpectSubscriptRun(const platform::Worksheet& sheet, int row, int start, int length,
                        const std::string& text);

}  // namespace testsupport
