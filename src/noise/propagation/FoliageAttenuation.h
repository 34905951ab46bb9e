#pragma once
// Attenuation Afol of sound passing through dense foliage (forest strips), ISO 9613-2 annex A,
// table A.1: fixed values for 10 to 20 m of foliage on the path, then a rate per metre up to
// 200 m, beyond which it stops growing. The 31.5 Hz band, which the table does not list, gets 0.

#include "noise/model/SoundValues.h"

class TCalcContext;
class TExcelReport;

// Foliage shorter than this attenuates nothing, m.
inline constexpr double kLeastFoliageLength = 10;

// Table A.1 for df metres of foliage; reads nothing else. Zeros below kLeastFoliageLength (and
// for a length that is not a number).
TOktavArray FoliageTermsOf(double df);

// The row of the foliage length df, m, and its terms. A failure of the report reaches the caller.
void WriteFoliageRow(TExcelReport& report, double df, const TOktavArray& Afol);

// df: the length of the sound path inside foliage, m. Afol: the attenuation per band in dB with
// df in TempVal and isempty false; empty (nothing to subtract, no row) for df below
// kLeastFoliageLength. Context: the protocol; a failure of the report reaches the caller.
void CalcFoliageAfol(TSoundVals& Afol, double df, const TCalcContext& Context);
