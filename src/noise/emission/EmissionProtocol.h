#pragma once
// What the emission models share for their protocol rows: the report of the source's world
// while the protocol is on, and the writing of rows into it. The models compute first and write
// afterwards from the values computed, so a power never depends on whether the protocol is on;
// a spreadsheet failure reaches the preparation of the source's power, which tells it.

#include <string>

#include "noise/model/SoundValues.h"

class TExcelReport;
struct TInitialSoundVals;

// The report of the source's world when the protocol switch is on (and, withDetail, the detail
// switch too); null otherwise or when the source has no world or report.
TExcelReport* EmissionProtocol(const TInitialSoundVals& data, bool withDetail);

// Runs write(report) when there is a report; a failure of the spreadsheet reaches the caller.
template <typename Write>
void WriteProtocolRows(TExcelReport* report, Write write) {
  if (report != nullptr) write(*report);
}

// A header row of a source's block: cells 1-4 and 5-15 merged, 16 points high.
void WriteEmissionHeaderRow(TExcelReport& report, const std::string& caption, const std::string& value);
// The row of the solid angle of radiation, "W = " with its W shown as Ω.
void WriteSolidAngleRow(TExcelReport& report, double Teta);

// A correction scale as its protocol rows show it: a band without data as NaN, which a row writes
// as "—", never as a 0 that reads as a correction.
TOktavArray ShownScale(const TOktavArray& scale);
