#pragma once
// What the emission models share for their protocol rows: the report of the source's world
// while the protocol is on, and the guard under which rows are written. The models compute
// first and write afterwards from the values computed, so a spreadsheet failure ends only the
// rows (those written stay) and a power never depends on whether the protocol is on.

#include <exception>
#include <string>

#include "noise/model/SoundValues.h"

class TExcelReport;
struct TInitialSoundVals;

// The report of the source's world when the protocol switch is on (and, withDetail, the detail
// switch too); null otherwise or when the source has no world or report.
TExcelReport* EmissionProtocol(const TInitialSoundVals& data, bool withDetail);

// Runs write(report) when there is a report, dropping a failure of the spreadsheet.
template <typename Write>
void WriteProtocolRows(TExcelReport* report, Write write) {
  if (report == nullptr) return;
  try {
    write(*report);
  } catch (const std::exception&) {
    // the rows written so far stay
  }
}

// A header row of a source's block: cells 1-4 and 5-15 merged, 16 points high.
void WriteEmissionHeaderRow(TExcelReport& report, const std::string& caption, const std::string& value);
// The row of the solid angle of radiation, "W = " with its W shown as Ω.
void WriteSolidAngleRow(TExcelReport& report, double Teta);

// A correction scale as its protocol rows show it: a band without data (-999) as 0.
TOktavArray ShownScale(const TOktavArray& scale);
