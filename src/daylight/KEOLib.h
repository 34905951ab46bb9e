#pragma once
// The daylight library: the reference name tables the daylight settings of walls and windows pick
// from, and the tables and small functions of the graphical-analytical method of SP 52.13330
// appendix Б (ray counts, sky brightness, facade brightness, reflected light, facade reflection,
// compass sectors and the light-climate coefficient). The catalogue of room types a room's
// lighting type comes from is the model's (world/bodies/RoomLightProps.h).
//
// The unit spans KEOLib.cpp (name tables), KEOLibTables.cpp (the functions over tables
// Б.2, Б.4, Б.5 and the light-climate tables) and KEOLibKzd.cpp (the look-up in table Б.6). The
// method's tables themselves are data read from a file (KEOMethodTables.h).
//
// The functions are pure over the tables in use. The catalogue RoomKategories, the name tables
// and the method's tables are rebuilt by LoadKEOTables on the UI thread.

#include <string>
#include <vector>

#include "daylight/KEOMethodTables.h"
#include "world/bodies/RoomLightProps.h"

// Describes the five name tables (facade materials, tau1 .. tau4: captions, source tables, name
// and value fields), reads each from the reference database module (SQLiteDM) right after it is
// described, then rebuilds the catalogue, then reads the method's tables from the tables file
// found in the folders given to SetKEOMethodTablesFolders (the shipped copy when there is none).
// A name table that cannot be read (or no module) keeps the rows it had. A refused tables file
// gives its message, for the caller to tell (the shipped tables are used).
TKEOTablesLoad LoadKEOTables();

// ---- Ray counts and sky brightness ----------------------------------------------------------

// n1 of the section graph between two elevation angles (degrees): 50 |cos b - cos a|.
double RaysCountN1(double a, double b);
// n2 of the plan graph between two plan angles from the window normal (degrees, signed):
// (50 / pi) |g(b) - g(a)|, g = RaysCountN2Func.
double RaysCountN2(double a, double b);
// 2x + sin 2x, x in degrees taken in radians.
double RaysCountN2Func(double x);
// qi, the relative brightness of a sky sector seen at the angular height theta (degrees).
double GetQi(double theta);

// ---- Table look-ups (clamped linear interpolation at every key) -----------------------------

// bf of table Б.2 at the facade reflectance rf, l / a and a / Hr.
double GetBf(double rf, double l, double a, double Hr);
// Row `row` (0..19) of table Б.2 interpolated over its seven a / Hr keys.
double InterpolateBfRow(int row, double aHr);
// r0 of table Б.4 (calculation point above the floor) and Б.5 (on the floor) at B/dп, ρср,
// lт/dп and dп/h1.
double GetR0TableB4(double BdP, double roSr, double ltdP, double dPh1);
double GetR0TableB5(double BdP, double roSr, double ltdP, double dPh1);
// Kzd0 of table Б.6 at Z2, Z1, ρср, ρф and lт/dп. Not a number when the look-up needs a cell the
// tables do not give (see KEOLibKzd.cpp).
double GetKzd0(double Z2, double Z1, double roSr, double rf, double ltdP);
// The rows of table Б.6 that the look-up at these keys reads and whose cells read are not given,
// in table order; empty when GetKzd0 gives a number.
std::vector<TKzdRowKeys> MissingKzd0Rows(double Z2, double Z1, double roSr, double rf, double ltdP);

// ---- Compass and light climate ----------------------------------------------------------------

// The compass sector 1..8 of an orientation angle counted from north through west (0..360):
// 1 north, 2 north-west, 3 west, ... 8 north-east; 0 outside 0..360 or for no number.
int GetCompassSector(double angle);
// "C" (a Latin letter, as stored), "СЗ", "З", "ЮЗ", "Ю", "ЮВ", "В", "СВ"; empty for sector 0.
std::string GetCompassShortName(double angle);
// "север", "северо-запад", ... "северо-восток"; empty for sector 0.
std::string GetCompassName(double angle);
// The light-climate coefficient of an opening kind (1..4) facing the compass sector in the
// region group (clamped to 1..5): mN of the 2011 edition (method 0) or CN of the 2016 edition
// (method 1). 1 for sector 0, an opening kind or a method the tables do not have.
double GetLightClimateKoef(int openingKind, int sector, int group, int method);
double GetMNTable4(int openingKind, int sector, int group);
double GetCNTable5(int openingKind, int sector, int group);
