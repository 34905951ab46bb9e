#pragma once
// The record of operations a higher layer installs for the model at the program's start, or a
// test in its fixture: the calculations install theirs (project/Calculations.h), the model reads
// them when it makes a commander or a world. One slot per record type, made on first use with the
// record's own defaults (the operations that refuse); set on the UI thread before any world is
// made, never while one is calculated.

template <class TRecord>
TRecord& InstalledRecord() {
  static TRecord record;
  return record;
}
