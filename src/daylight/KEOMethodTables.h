#pragma once
// The tables of the graphical-analytical daylight method of SP 52.13330 appendix Б as data: bf
// (table Б.2), r0 (tables Б.4 and Б.5), Kzd0 (table Б.6) and the light-climate coefficients mN
// (table 4 of the 2011 edition) and CN (table 5 of the 2016 edition). They are read from the text
// file "daylight-tables.txt" the program ships in its data folder (the same text is built into the
// program as its shipped copy), so that a user holding the published tables can complete or
// correct them without a new program: a copy of the file in the settings folder takes precedence.
//
// The layout of every table (its keys and the order of its rows) is the method's and is fixed
// here; the reader checks each row's keys against it and refuses a file that differs, naming the
// line. Only table Б.6 may hold cells not given ("-"); they are no number in the tables.
//
// The tables in use are process-wide state, replaced only on the UI thread (at start and by
// "Обновить классификаторы"); the daylight calculations, which also run on the UI thread, read
// them.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace keotables {

// Table Б.2: the a/Hr keys of its value columns; its rows by ρф (blocks) and l/a within a block.
inline constexpr std::array<double, 7> kBfAHrKeys = {0.25, 0.5, 1, 1.5, 2, 3, 4};
inline constexpr std::array<double, 5> kBfRfKeys = {0.6, 0.5, 0.4, 0.3, 0.2};
inline constexpr std::array<double, 4> kBfLaKeys = {2, 1, 0.5, 0.25};

// Tables Б.4 and Б.5: four groups of value columns by ρср, each by B/dп. The rows come in blocks
// of dп/h1: 1 with lт/dп 0.1, 0.5, 0.9; 3 and 5 with lт/dп 0.1 .. 0.9 by 0.1.
inline constexpr std::array<double, 4> kR0RoSrKeys = {0.6, 0.5, 0.45, 0.35};
inline constexpr std::array<double, 3> kR0BdPKeys = {0.5, 1, 2};

// Table Б.6: rows nested lт/dп > ρф > ρср > Z1, values by Z2.
inline constexpr std::array<double, 3> kKzdLtdPKeys = {0.9, 0.5, 0.1};
inline constexpr std::array<double, 4> kKzdRfKeys = {0.6, 0.5, 0.4, 0.3};
inline constexpr std::array<double, 4> kKzdRoSrKeys = {0.55, 0.5, 0.45, 0.4};
inline constexpr std::array<double, 3> kKzdZ1Keys = {0.5, 2, 4};
inline constexpr std::array<double, 6> kKzdZ2Keys = {0.1, 0.5, 1, 1.5, 2, 4};

// The light-climate tables: ten rows by opening kind and compass sectors, values by region group.
inline constexpr int kRegionGroups = 5;
struct TClimateRowKeys {
  int Kind;
  // The compass sectors 1..8 of the row; empty for any sector.
  std::vector<int> Sectors;
};
const std::vector<TClimateRowKeys>& ClimateRows();

}  // namespace keotables

// The keys of one row of table Б.6, in the table's order.
struct TKzdRowKeys {
  double LtdP = 0;
  double Rf = 0;
  double RoSr = 0;
  double Z1 = 0;
};

// "lт/dп = 0.5, ρф = 0.3, ρср = 0.5, Z1 = 2": the row's keys as the tables file orders them.
std::string KzdRowText(const TKzdRowKeys& keys);

struct TKzdRow {
  TKzdRowKeys Keys;
  // Kzd0 at the six Z2 keys; no number for a cell not given.
  std::array<double, 6> Values{};
};

struct TKEOMethodTables {
  // Table Б.2: ρф, l/a, then bf at the seven a/Hr keys.
  std::array<std::array<double, 9>, 20> B2{};
  // Tables Б.4 and Б.5: dп/h1, lт/dп, then r0 in the four ρср groups of three B/dп columns.
  using TR0Table = std::array<std::array<double, 14>, 21>;
  TR0Table B4{};
  TR0Table B5{};
  std::array<TKzdRow, 144> B6{};
  // mN and CN: the ten rows of keotables::ClimateRows(), the five region groups each.
  using TClimateTable = std::array<std::array<double, 5>, 10>;
  TClimateTable MN{};
  TClimateTable CN{};
};

// A tables text that does not have the method's layout. Line is the line of the text (from 1)
// the reader stopped at; 0 when the text ended too early.
class EKEOTablesFormat : public std::runtime_error {
 public:
  EKEOTablesFormat(int line, const std::string& problem);
  int Line;
  std::string Problem;
};

// The tables of a text in the layout of "daylight-tables.txt". Throws EKEOTablesFormat.
TKEOMethodTables ReadKEOMethodTables(std::string_view text);

// The copy of the tables built into the program (the text of data/daylight-tables.txt).
const TKEOMethodTables& ShippedKEOMethodTables();
// The text that copy was read from.
std::string_view ShippedKEOMethodTablesText();

// The tables the calculations use: the shipped copy until a file has been loaded.
const TKEOMethodTables& KEOMethodTables();
// The file the tables in use were read from; empty for the shipped copy.
const std::string& KEOMethodTablesSource();

// The file name of the tables in the settings and data folders.
inline constexpr const char* kKEOMethodTablesFileName = "daylight-tables.txt";
// The folders searched for the file, first the settings folder, then the data folder.
void SetKEOMethodTablesFolders(std::vector<std::string> folders);
// The first of those folders' "daylight-tables.txt" that exists; empty when none does.
std::string FindKEOMethodTablesFile();
// The file a user completes the tables in: the settings folder's (the first folder's) file, which
// the person may write, made from the tables in use when it is not there yet (a copy that cannot
// be made is named with the reason after the path); without folders the file in use, else the
// bare file name.
std::string KEOMethodTablesFileToEdit();

// What reading the method's tables file came to: accepted, or the message of its refusal (naming
// the file and the line) for the command or the start-up to tell.
struct TKEOTablesLoad {
  std::string Refusal;
  explicit operator bool() const { return Refusal.empty(); }
};

// Reads the file into the tables in use; an empty name puts the shipped copy in use. A file that
// cannot be read or has not the method's layout is refused and the shipped copy is used.
TKEOTablesLoad LoadKEOMethodTablesFile(const std::string& path);
