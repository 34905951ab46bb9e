// The daylight method's tables as data: the shipped file, the reader's refusals naming the line,
// the file found in the settings folder before the shipped one, the shipped copy used when no
// file is there or a file is refused, and the order of the cells along every key of tables Б.2,
// Б.4 and Б.5.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "daylight/KEOLib.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOTablesFixture.h"
#include "support/TestPaths.h"
#include "world/bodies/BodyFixtures.h"

namespace {

using daylighttest::CompletedTablesText;
using daylighttest::WriteTablesFile;

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Shipped() {
  return std::string(ShippedKEOMethodTablesText());
}

// The number (from 1) of the first line of text that starts with `start`.
int LineOf(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.starts_with(start)) return number;
  }
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

// The text with line `number` (from 1) replaced; an empty replacement drops the line.
std::string WithLine(const std::string& text, int number, const std::optional<std::string>& replacement) {
  std::istringstream in(text);
  std::string out;
  int at = 0;
  for (std::string line; std::getline(in, line);) {
    if (++at == number) {
      if (replacement) out += *replacement + "\n";
    } else {
      out += line + "\n";
    }
  }
  return out;
}

struct KEOMethodTablesFile : ::testing::Test {
  daylighttest::ShippedTablesAfterwards restore;
  bodytest::RecordedMessages messages;
  platform::ScriptedUserInteraction* ui = messages.ui;
  testsupport::TempDir settings;
  testsupport::TempDir data;
};

}  // namespace

TEST(KEOMethodTables, TheShippedCopyIsTheDataFileShippedBesideTheProgram) {
  const std::string source = FileText(testsupport::SourceDir() / "data" / kKEOMethodTablesFileName);
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(Shipped(), source);
  EXPECT_EQ(FileText(testsupport::BinaryDir() / kKEOMethodTablesFileName), source);

  const TKEOMethodTables& t = ShippedKEOMethodTables();
  EXPECT_EQ(t.B2.front(), (std::array<double, 9>{0.6, 2, 0.29, 0.33, 0.37, 0.39, 0.4, 0.41, 0.41}));
  EXPECT_EQ(t.B4.back()[13], 2.86);
  EXPECT_EQ(t.B5[2][0], 1);
  EXPECT_EQ(t.MN[4][4], 0.75);
  EXPECT_EQ(t.CN[4][4], 1.33);
  // Table Б.6 holds five rows in full; the others give only the column Z2 = 0.1.
  int given = 0;
  for (const TKzdRow& row : t.B6) {
    EXPECT_EQ(row.Values[0], 1.0) << KzdRowText(row.Keys);
    if (!std::isnan(row.Values[1])) ++given;
    for (std::size_t z2 = 2; z2 < row.Values.size(); ++z2)
      EXPECT_EQ(std::isnan(row.Values[z2]), std::isnan(row.Values[1])) << KzdRowText(row.Keys);
  }
  EXPECT_EQ(given, 5);
  EXPECT_EQ(t.B6.back().Values, (std::array<double, 6>{1.0, 1.06, 1.14, 1.1, 0.98, 1.14}));
  EXPECT_EQ(KzdRowText(t.B6[1].Keys), "lт/dп = 0.9, ρф = 0.6, ρср = 0.55, Z1 = 2");
}

TEST(KEOMethodTables, AMalformedTextIsRefusedNamingItsLine) {
  const std::string text = Shipped();
  const int b2 = LineOf(text, "[Б.2]");
  const int b4 = LineOf(text, "[Б.4]");
  const int b6 = LineOf(text, "[Б.6]");
  const int mn = LineOf(text, "[mN]");
  const int lastB2 = LineOf(text, "0.2   0.25");
  struct TCase {
    const char* what;
    int line;
    std::optional<std::string> replacement;
    int refusedAt;
    const char* problem;
  };
  const TCase cases[] = {
      {"a comma as the decimal separator", b2 + 1, "0.6 2 0,29 0.33 0.37 0.39 0.4 0.41 0.41", b2 + 1,
       "«0,29» — не число"},
      {"a cell short", b2 + 1, "0.6 2 0.29 0.33 0.37 0.39 0.4 0.41", b2 + 1,
       "значений в строке 8, а в строке таблицы Б.2 их должно быть 9"},
      {"rows swapped", b2 + 1, "0.6 1 0.24 0.27 0.32 0.34 0.35 0.36 0.36", b2 + 1,
       "не те ключи: на этом месте таблицы Б.2 стоит строка ρф = 0.6, l/a = 2"},
      {"a row of Б.6 out of its place", b6 + 2, "0.9 0.6 0.55 4 1.00 - - - - -", b6 + 2,
       "стоит строка lт/dп = 0.9, ρф = 0.6, ρср = 0.55, Z1 = 2"},
      {"a cell not given outside Б.6", b4 + 1, "1 0.1 1.03 - 1.02 1.02 1.02 1.02 1.02 1.02 1.01 1.01 1.01 1.01",
       b4 + 1, "прочерк допускается только в таблице Б.6"},
      {"no positive value", mn + 1, "1 1 1.00 0.90 0 1.20 0.80", mn + 1, "значение 0 не больше нуля"},
      {"an overflowing value", mn + 1, "1 1 1.00 0.90 1e999 1.20 0.80", mn + 1, "«1e999» — не число"},
      {"a wrong sector list", mn + 2, "1 8,2 1.00 0.90 1.10 1.20 0.80", mn + 2,
       "стоит строка вид светового проёма 1, секторы 2,8"},
      {"an unknown table", b4, "[Б.3]", b4, "неизвестная таблица «Б.3»"},
      {"a table begun twice", b4, "[Б.2]", b4, "таблица Б.2 уже была"},
      {"a row dropped", lastB2, std::nullopt, b4 - 1,
       "таблица Б.2 не окончена (прочитано строк: 19 из 20); следующей должна быть строка ρф = 0.2, l/a = 0.25"},
      {"a row too many", b4 - 1, "0.2 0.25 0.04 0.04 0.04 0.05 0.06 0.07 0.08", b4 - 1,
       "лишняя строка: строк в таблице Б.2 ровно 20"},
      {"a row before any table", b2, "0.6 2 0.29 0.33 0.37 0.39 0.4 0.41 0.41", b2, "строка вне таблицы"},
      {"a name without its bracket", mn, "[mN", mn, "имя таблицы пишется в квадратных скобках"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadKEOMethodTables(WithLine(text, c.line, c.replacement));
      ADD_FAILURE() << "accepted";
    } catch (const EKEOTablesFormat& refused) {
      EXPECT_EQ(refused.Line, c.refusedAt);
      EXPECT_NE(refused.Problem.find(c.problem), std::string::npos) << refused.Problem;
      EXPECT_EQ(std::string(refused.what()).rfind("строка " + std::to_string(c.refusedAt) + ": ", 0), 0u)
          << refused.what();
    }
  }
}

TEST(KEOMethodTables, AnEndTooEarlyIsRefusedAtTheEnd) {
  const std::string text = Shipped();
  const std::string withoutCN = text.substr(0, text.find("[CN]"));
  const std::string cut = text.substr(0, text.rfind("2     3,7"));
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {withoutCN, "нет таблицы CN"},
      {cut, "таблица CN не окончена (прочитано строк: 7 из 10); следующей должна быть строка вид светового проёма 2, "
            "секторы 3,7"},
      {"", "нет таблицы Б.2"},
  };
  for (const auto& c : cases) {
    try {
      ReadKEOMethodTables(c.text);
      ADD_FAILURE() << c.problem << " accepted";
    } catch (const EKEOTablesFormat& refused) {
      EXPECT_EQ(refused.Line, 0);
      EXPECT_EQ(refused.Problem, c.problem);
      EXPECT_EQ(std::string(refused.what()), "в конце файла: " + std::string(c.problem));
    }
  }
}

TEST(KEOMethodTables, WindowsLineEndsAByteOrderMarkAndOtherSpacingReadTheSame) {
  std::string text = "\xEF\xBB\xBF";
  std::istringstream in(Shipped());
  for (std::string line; std::getline(in, line);) {
    std::string spaced;
    for (char c : line) spaced += c == ' ' ? std::string("\t ") : std::string(1, c);
    text += "  " + spaced + "\r\n";
  }
  const TKEOMethodTables read = ReadKEOMethodTables(text);
  const TKEOMethodTables& shipped = ShippedKEOMethodTables();
  EXPECT_EQ(read.B2, shipped.B2);
  EXPECT_EQ(read.B4, shipped.B4);
  EXPECT_EQ(read.B5, shipped.B5);
  EXPECT_EQ(read.MN, shipped.MN);
  EXPECT_EQ(read.CN, shipped.CN);
  EXPECT_EQ(read.B6[0].Values, shipped.B6[0].Values);
}

TEST_F(KEOMethodTablesFile, NoFileInTheFoldersLeavesTheShippedTables) {
  SetKEOMethodTablesFolders({settings.Path().string(), data.Path().string()});
  EXPECT_EQ(FindKEOMethodTablesFile(), "");
  EXPECT_TRUE(LoadKEOTables());
  EXPECT_EQ(KEOMethodTablesSource(), "");
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_TRUE(std::isnan(GetKzd0(1, 2, 0.5, 0.3, 0.5)));
  EXPECT_EQ(KEOMethodTablesFileToEdit(), (settings / kKEOMethodTablesFileName).string());
}

TEST_F(KEOMethodTablesFile, TheSettingsFoldersFileComesBeforeTheShippedOneAndCompletesTableB6) {
  const TKzdRowKeys row{0.5, 0.3, 0.5, 2};
  WriteTablesFile(data.Path(), Shipped());
  const auto completed = WriteTablesFile(settings.Path(), CompletedTablesText({row}, "1.00 1.30 1.40 1.35 1.20 1.10"));
  SetKEOMethodTablesFolders({settings.Path().string(), data.Path().string()});
  EXPECT_EQ(FindKEOMethodTablesFile(), completed.string());
  EXPECT_TRUE(LoadKEOTables());
  EXPECT_EQ(KEOMethodTablesSource(), completed.string());
  EXPECT_EQ(KEOMethodTablesFileToEdit(), completed.string());
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_DOUBLE_EQ(GetKzd0(1, 2, 0.5, 0.3, 0.5), 1.4);
  EXPECT_DOUBLE_EQ(GetKzd0(0.75, 2, 0.5, 0.3, 0.5), 1.35);
  EXPECT_TRUE(MissingKzd0Rows(1, 2, 0.5, 0.3, 0.5).empty());
  // The rest of the tables is the shipped one.
  EXPECT_EQ(KEOMethodTables().B4, ShippedKEOMethodTables().B4);

  // Without the settings folder's file, the data folder's is read.
  std::filesystem::remove(completed);
  EXPECT_TRUE(LoadKEOTables());
  EXPECT_EQ(KEOMethodTablesSource(), (data / kKEOMethodTablesFileName).string());
  EXPECT_TRUE(std::isnan(GetKzd0(1, 2, 0.5, 0.3, 0.5)));
}

// The rows missing from table Б.6 are completed in the settings folder, which the person may
// write, never in the data folder of an installed program: the file named for it is the settings
// folder's copy, made from the tables in use when it is not there yet, and a copy already there
// is left as it is.
TEST_F(KEOMethodTablesFile, TheFileToCompleteIsTheSettingsFoldersCopyMadeWhenAbsent) {
  const std::string dataText =
      CompletedTablesText({TKzdRowKeys{0.9, 0.6, 0.5, 0.5}}, "1.00 1.60 1.70 1.65 1.40 1.30");
  WriteTablesFile(data.Path(), dataText);
  SetKEOMethodTablesFolders({settings.Path().string(), data.Path().string()});
  ASSERT_TRUE(LoadKEOTables());
  ASSERT_EQ(KEOMethodTablesSource(), (data / kKEOMethodTablesFileName).string());
  const std::filesystem::path copy = settings / kKEOMethodTablesFileName;
  EXPECT_EQ(KEOMethodTablesFileToEdit(), copy.string());
  EXPECT_EQ(FileText(copy), dataText) << "made from the file in use";

  WriteTablesFile(settings.Path(), Shipped() + "\n");
  EXPECT_EQ(KEOMethodTablesFileToEdit(), copy.string());
  EXPECT_EQ(FileText(copy), Shipped() + "\n") << "the person's copy is kept";

  // No file anywhere: the copy is made from the tables shipped with the program.
  std::filesystem::remove(copy);
  std::filesystem::remove(data / kKEOMethodTablesFileName);
  ASSERT_TRUE(LoadKEOTables());
  EXPECT_EQ(KEOMethodTablesFileToEdit(), copy.string());
  EXPECT_EQ(FileText(copy), Shipped());
}

TEST_F(KEOMethodTablesFile, AMalformedFileIsRefusedNamingTheFileAndLineAndTheShippedTablesAreUsed) {
  const TKzdRowKeys row{0.5, 0.3, 0.5, 2};
  const auto file = WriteTablesFile(settings.Path(), CompletedTablesText({row}, "1.00 1.30 1.40 1.35 1.20 1.10"));
  SetKEOMethodTablesFolders({settings.Path().string()});
  ASSERT_TRUE(LoadKEOTables());
  ASSERT_DOUBLE_EQ(GetKzd0(1, 2, 0.5, 0.3, 0.5), 1.4);

  // The user mistypes a cell of the row being completed.
  const std::string text = FileText(file);
  const int line = LineOf(text, "0.5 0.3 0.5 2 ");
  WriteTablesFile(settings.Path(), WithLine(text, line, std::string("0.5 0.3 0.5 2 1.00 1.30 1,40 1.35 1.20 1.10")));
  const TKEOTablesLoad refused = LoadKEOTables();
  EXPECT_FALSE(refused);
  EXPECT_EQ(KEOMethodTablesSource(), "");
  EXPECT_TRUE(std::isnan(GetKzd0(1, 2, 0.5, 0.3, 0.5))) << "the shipped tables, not the file's nor the last ones";
  EXPECT_EQ(refused.Refusal, "Файл таблиц метода расчёта КЕО " + file.string() + " не принят: строка " +
                                 std::to_string(line) +
                                 ": «1,40» — не число (дробная часть отделяется точкой)." +
                                 "\nИспользуются таблицы, поставляемые с программой.");

  // A file that is not there when it is read is refused the same way.
  const TKEOTablesLoad missing = LoadKEOMethodTablesFile((settings / "нет.txt").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Refusal.find("не принят: файл не читается"), std::string::npos) << missing.Refusal;
  EXPECT_TRUE(ui->Messages().empty()) << "the command tells";
}

namespace {

std::string K(double key) {
  std::ostringstream text;
  text << key;
  return text.str();
}

// Where the cells of a table break the order the method gives them along one key: each break
// named by the table, the fixed keys and the two keys whose cells are out of order.
class TOrderBreaks {
 public:
  // Cells along ascending keys that should rise (r0 with lт/dп...) or fall (r0 with B/dп).
  void Along(const std::string& where, const char* key, const std::vector<double>& keys,
             const std::vector<double>& cells, bool rising) {
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      if (rising ? cells[i + 1] >= cells[i] : cells[i + 1] <= cells[i]) continue;
      breaks_.push_back(where + ": at " + key + " = " + K(keys[i + 1]) + (rising ? " below " : " above ") + key +
                        " = " + K(keys[i]) + " (" + K(cells[i + 1]) + ", " + K(cells[i]) + ")");
    }
  }
  // Two rows of cells at the keys low < high that should rise with the key: one break for the
  // pair, counting the columns that fall.
  void Rows(const std::string& where, const char* key, double low, const std::vector<double>& lowCells, double high,
            const std::vector<double>& highCells) {
    std::size_t falls = 0;
    for (std::size_t c = 0; c < lowCells.size(); ++c)
      if (highCells[c] < lowCells[c]) ++falls;
    if (falls == 0) return;
    breaks_.push_back(where + ": row " + key + " = " + K(high) + " below row " + key + " = " + K(low) + " in " +
                      std::to_string(falls) + " of " + std::to_string(lowCells.size()) + " columns");
  }
  const std::vector<std::string>& List() const { return breaks_; }

 private:
  std::vector<std::string> breaks_;
};

template <std::size_t N>
std::vector<double> ValuesOf(const std::array<double, N>& row) {
  return {row.begin() + 2, row.end()};
}

// bf rises with a/Hр, l/a and ρф.
void CheckB2(const TKEOMethodTables& t, TOrderBreaks& breaks) {
  using namespace keotables;
  const std::vector<double> aHr(kBfAHrKeys.begin(), kBfAHrKeys.end());
  for (const auto& row : t.B2)
    breaks.Along("Б.2 ρф = " + K(row[0]) + ", l/a = " + K(row[1]), "a/Hр", aHr, ValuesOf(row), true);
  for (std::size_t r = 0; r < t.B2.size(); ++r) {
    const auto& row = t.B2[r];
    // The next row of the block has the smaller l/a; the row four on the smaller ρф.
    if (r % kBfLaKeys.size() + 1 < kBfLaKeys.size())
      breaks.Rows("Б.2 ρф = " + K(row[0]), "l/a", t.B2[r + 1][1], ValuesOf(t.B2[r + 1]), row[1], ValuesOf(row));
    if (r + kBfLaKeys.size() < t.B2.size()) {
      const auto& lower = t.B2[r + kBfLaKeys.size()];
      breaks.Rows("Б.2 l/a = " + K(row[1]), "ρф", lower[0], ValuesOf(lower), row[0], ValuesOf(row));
    }
  }
}

// r0 falls as B/dп grows, and rises with ρср, lт/dп and dп/h1.
void CheckR0(const char* name, const TKEOMethodTables::TR0Table& t, TOrderBreaks& breaks) {
  using namespace keotables;
  const std::vector<double> bdp(kR0BdPKeys.begin(), kR0BdPKeys.end());
  const std::vector<double> rosr(kR0RoSrKeys.rbegin(), kR0RoSrKeys.rend());
  for (const auto& row : t) {
    const std::string where = std::string(name) + " dп/h1 = " + K(row[0]) + ", lт/dп = " + K(row[1]);
    for (std::size_t g = 0; g < kR0RoSrKeys.size(); ++g) {
      const std::vector<double> cells(row.begin() + 2 + 3 * g, row.begin() + 5 + 3 * g);
      breaks.Along(where + ", ρср = " + K(kR0RoSrKeys[g]), "B/dп", bdp, cells, false);
    }
    for (std::size_t b = 0; b < kR0BdPKeys.size(); ++b) {
      std::vector<double> cells;
      for (std::size_t g = kR0RoSrKeys.size(); g-- > 0;) cells.push_back(row[2 + 3 * g + b]);
      breaks.Along(where + ", B/dп = " + K(kR0BdPKeys[b]), "ρср", rosr, cells, true);
    }
  }
  for (std::size_t r = 0; r < t.size(); ++r) {
    for (std::size_t s = r + 1; s < t.size(); ++s) {
      if (t[s][0] == t[r][0] && s == r + 1)
        breaks.Rows(std::string(name) + " dп/h1 = " + K(t[r][0]), "lт/dп", t[r][1], ValuesOf(t[r]), t[s][1], ValuesOf(t[s]));
      if (t[s][0] > t[r][0] && t[s][1] == t[r][1]) {
        breaks.Rows(std::string(name) + " lт/dп = " + K(t[r][1]), "dп/h1", t[r][0], ValuesOf(t[r]), t[s][0], ValuesOf(t[s]));
        break;  // the next block only
      }
    }
  }
}

std::vector<std::string> OrderBreaks(const TKEOMethodTables& t) {
  TOrderBreaks breaks;
  CheckB2(t, breaks);
  CheckR0("Б.4", t.B4, breaks);
  CheckR0("Б.5", t.B5, breaks);
  return breaks.List();
}

}  // namespace

// Every row of tables Б.2, Б.4 and Б.5 along every key. Table Б.5 has its row lт/dп = 0.2 below
// its row 0.1 in the blocks dп/h1 = 3 and 5, in every column, as printed; those breaks are kept.
// The cell (3, 0.4, ρср 0.35, B/dп 1), printed 1.09 in SP 52.13330 and 1.19 in
// SP 367.1325800.2017, is 1.19: 1.09 broke its row (1.21, 1.09, 1.14).
TEST(KEOMethodTables, TheRowsKeepTheMethodsOrderButForTheBreaksPrinted) {
  const std::vector<std::string> expected = {
      "Б.5 dп/h1 = 3: row lт/dп = 0.2 below row lт/dп = 0.1 in 12 of 12 columns",
      "Б.5 dп/h1 = 5: row lт/dп = 0.2 below row lт/dп = 0.1 in 12 of 12 columns",
  };
  EXPECT_EQ(OrderBreaks(ShippedKEOMethodTables()), expected);
  EXPECT_DOUBLE_EQ(GetR0TableB5(1, 0.35, 0.4, 3), 1.19);

  // The check sees a cell out of its place in any direction.
  TKEOMethodTables swapped = ShippedKEOMethodTables();
  std::swap(swapped.B2[5][4], swapped.B2[5][5]);  // ρф 0.5, l/a 1: a/Hр 1 and 1.5
  swapped.B4[7][9] = 9;                           // dп/h1 3, lт/dп 0.5, ρср 0.45, B/dп 1
  const std::vector<std::string> found = OrderBreaks(swapped);
  const std::vector<std::string> seen = {
      "Б.2 ρф = 0.5, l/a = 1: at a/Hр = 1.5 below a/Hр = 1 (0.26, 0.28)",
      "Б.4 dп/h1 = 3, lт/dп = 0.5, ρср = 0.45: at B/dп = 1 above B/dп = 0.5 (9, 2.12)",
      "Б.4 dп/h1 = 3, lт/dп = 0.5, B/dп = 1: at ρср = 0.5 below ρср = 0.45 (2.26, 9)",
      "Б.4 dп/h1 = 3: row lт/dп = 0.6 below row lт/dп = 0.5 in 1 of 12 columns",
      "Б.4 lт/dп = 0.5: row dп/h1 = 5 below row dп/h1 = 3 in 1 of 12 columns",
  };
  for (const std::string& s : seen) EXPECT_NE(std::find(found.begin(), found.end(), s), found.end()) << s;
}
