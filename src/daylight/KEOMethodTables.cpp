// The daylight method's tables as data: the layout of "daylight-tables.txt", its reader, the
// shipped copy built into the program and the tables in use.

#include "daylight/KEOMethodTables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/NumberFormat.h"

// The text of data/daylight-tables.txt, generated into the build (KEOShippedTables.cpp.in).
extern const char* const kShippedKEOMethodTablesText;

namespace keotables {

// The order is shared: the reader expects the file's rows in it, and ClimateRow uses the index to
// pick the row of values. For kinds 1 and 2 the lists cover each sector 1..8 exactly once, so the
// first match is the sole one. Reordering here means reordering the tables file too.
const std::vector<TClimateRowKeys>& ClimateRows() {
  static const std::vector<TClimateRowKeys> rows = {
      {1, {1}}, {1, {2, 8}}, {1, {3, 7}}, {1, {4, 6}}, {1, {5}},
      {2, {1, 5}}, {2, {2, 4, 6, 8}}, {2, {3, 7}}, {3, {}}, {4, {}},
  };
  return rows;
}

}  // namespace keotables

namespace {

using namespace keotables;

// A NaN needs no separate flag: it carries through the interpolation arithmetic, and LookupKzd0
// recognises it with isnan to name the row.
constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();
// The mark of a cell not given.
constexpr std::string_view kNotGivenMark = "-";
// A tables file is a few kilobytes; anything far larger is no tables file.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

std::string Key(double value) {
  return FormatFloat("0.###", value);
}

// The rows of tables Б.4 and Б.5: dп/h1, lт/dп.
std::vector<std::array<double, 2>> R0RowKeys() {
  // The block for dп/h1 = 1 has three rows and the two others nine each, 21 in all. GetR0 relies
  // on rows of one block being adjacent and on lт/dп rising within it.
  std::vector<std::array<double, 2>> rows = {{1, 0.1}, {1, 0.5}, {1, 0.9}};
  for (double block : {3.0, 5.0})
    for (double ltdp : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}) rows.push_back({block, ltdp});
  return rows;
}

// ρф changes slowest, as GetBf expects when it computes a row's index from the block and the l/a
// position.
std::vector<std::array<double, 2>> B2RowKeys() {
  std::vector<std::array<double, 2>> rows;
  for (double rf : kBfRfKeys)
    for (double la : kBfLaKeys) rows.push_back({rf, la});
  return rows;
}

// The nesting must match the index formula of LookupKzd0. For example a = 1, b = 0, c = 2, d = 1
// gives ((1 * 4 + 0) * 4 + 2) * 3 + 1 = 55, the row with lт/dп 0.5, ρф 0.6, ρср 0.45, Z1 2.
std::vector<std::array<double, 4>> B6RowKeys() {
  std::vector<std::array<double, 4>> rows;
  for (double ltdp : kKzdLtdPKeys)
    for (double rf : kKzdRfKeys)
      for (double rosr : kKzdRoSrKeys)
        for (double z1 : kKzdZ1Keys) rows.push_back({ltdp, rf, rosr, z1});
  return rows;
}

// Splits on runs of whitespace, so columns may be aligned with spaces or tabs. A # after the
// values is no comment here: it becomes a token and the row fails the count check.
std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::istringstream in{std::string(line)};
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// The text is compared with the file's token as it stands, so "2,8" is accepted and "8,2" is not.
std::string SectorsText(const std::vector<int>& sectors) {
  if (sectors.empty()) return "*";
  std::string text;
  for (int sector : sectors) {
    if (!text.empty()) text += ',';
    text += std::to_string(sector);
  }
  return text;
}

// One table of the file: its name, its rows' keys (as the file writes them, with their names for
// the messages), how many values follow the keys, and where a checked row goes.
class TTableSection {
 public:
  // Sections are owned through pointers to this base, so the destructor must be virtual.
  virtual ~TTableSection() = default;
  virtual std::string_view Name() const = 0;
  virtual std::size_t RowCount() const = 0;
  virtual std::size_t KeyCount() const = 0;
  virtual std::size_t ValueCount() const = 0;
  virtual bool AllowsNotGiven() const { return false; }
  // Whether the key tokens are those of row `row`; the expected keys named for a message.
  virtual bool KeysMatch(std::size_t row, const std::vector<std::string>& keys) const = 0;
  virtual std::string ExpectedKeys(std::size_t row) const = 0;
  // Called once the token count, keys and values of the row have passed, so implementations index
  // without checks. Sections hold layout alone; the data goes into the reader's tables.
  virtual void Store(std::size_t row, const std::vector<double>& keys, const std::vector<double>& values,
                     TKEOMethodTables& tables) const = 0;
};

// A table whose keys are numbers, compared exactly with the layout's.
template <std::size_t N>
class TNumericKeysSection : public TTableSection {
 public:
  // The name is kept as a view and not copied, so it must outlive the section; the callers here
  // pass literals.
  TNumericKeysSection(std::string_view name, std::vector<std::array<double, N>> rows,
                      std::array<const char*, N> keyNames, std::size_t values)
      : name_(name), rows_(std::move(rows)), keyNames_(keyNames), values_(values) {}
  std::string_view Name() const override { return name_; }
  std::size_t RowCount() const override { return rows_.size(); }
  std::size_t KeyCount() const override { return N; }
  std::size_t ValueCount() const override { return values_; }
  bool KeysMatch(std::size_t row, const std::vector<std::string>& keys) const override {
    for (std::size_t k = 0; k < N; ++k) {
      double value = 0;
      // The comparison is of numbers, not text, so 0.50 matches 0.5 while 0.501 is refused. Exact
      // equality is sound because the layout's keys are the same short decimals.
      if (!TryStrToFloat(keys[k], value) || value != rows_[row][k]) return false;
    }
    return true;
  }
  std::string ExpectedKeys(std::size_t row) const override {
    std::string text;
    for (std::size_t k = 0; k < N; ++k)
      text += std::string(k == 0 ? "" : ", ") + keyNames_[k] + " = " + Key(rows_[row][k]);
    return text;
  }

 private:
  std::string_view name_;
  std::vector<std::array<double, N>> rows_;
  std::array<const char*, N> keyNames_;
  std::size_t values_;
};

class TB2Section : public TNumericKeysSection<2> {
 public:
  TB2Section() : TNumericKeysSection("Б.2", B2RowKeys(), {"ρф", "l/a"}, kBfAHrKeys.size()) {}
  void Store(std::size_t row, const std::vector<double>& keys, const std::vector<double>& values,
             TKEOMethodTables& tables) const override {
    auto& cells = tables.B2[row];
    // The keys are stored beside the values because GetBf reads its ρф and l/a interpolation keys
    // from these two cells.
    cells[0] = keys[0];
    cells[1] = keys[1];
    for (std::size_t i = 0; i < values.size(); ++i) cells[2 + i] = values[i];
  }
};

class TR0Section : public TNumericKeysSection<2> {
 public:
  // The pointer to member tells Store which table to fill, so one class serves both Б.4 and Б.5,
  // whose layouts are the same.
  TR0Section(std::string_view name, TKEOMethodTables::TR0Table TKEOMethodTables::*table)
      : TNumericKeysSection(name, R0RowKeys(), {"dп/h1", "lт/dп"}, kR0RoSrKeys.size() * kR0BdPKeys.size()),
        table_(table) {}
  void Store(std::size_t row, const std::vector<double>& keys, const std::vector<double>& values,
             TKEOMethodTables& tables) const override {
    auto& cells = (tables.*table_)[row];
    cells[0] = keys[0];
    cells[1] = keys[1];
    for (std::size_t i = 0; i < values.size(); ++i) cells[2 + i] = values[i];
  }

 private:
  TKEOMethodTables::TR0Table TKEOMethodTables::*table_;
};

class TB6Section : public TNumericKeysSection<4> {
 public:
  TB6Section() : TNumericKeysSection("Б.6", B6RowKeys(), {"lт/dп", "ρф", "ρср", "Z1"}, kKzdZ2Keys.size()) {}
  // Б.6 is the one table whose look-up copes with missing cells, so it alone accepts the mark.
  bool AllowsNotGiven() const override { return true; }
  void Store(std::size_t row, const std::vector<double>& keys, const std::vector<double>& values,
             TKEOMethodTables& tables) const override {
    TKzdRow& cells = tables.B6[row];
    // The keys come in the order of B6RowKeys. They are kept with the row so that MissingKzd0Rows
    // can name it from its index.
    cells.Keys = {keys[0], keys[1], keys[2], keys[3]};
    for (std::size_t i = 0; i < values.size(); ++i) cells.Values[i] = values[i];
  }
};

// A light-climate table: the keys are the opening kind and its compass sectors ("2,8"; "*" for
// any).
class TClimateSection : public TTableSection {
 public:
  TClimateSection(std::string_view name, TKEOMethodTables::TClimateTable TKEOMethodTables::*table)
      : name_(name), table_(table) {}
  std::string_view Name() const override { return name_; }
  std::size_t RowCount() const override { return ClimateRows().size(); }
  std::size_t KeyCount() const override { return 2; }
  std::size_t ValueCount() const override { return kRegionGroups; }
  bool KeysMatch(std::size_t row, const std::vector<std::string>& keys) const override {
    const TClimateRowKeys& expected = ClimateRows()[row];
    int kind = 0;
    // The kind is compared as a number but the sectors as text, since a list such as "2,8" is not
    // one number.
    return TryStrToInt(keys[0], kind) && kind == expected.Kind && keys[1] == SectorsText(expected.Sectors);
  }
  std::string ExpectedKeys(std::size_t row) const override {
    const TClimateRowKeys& expected = ClimateRows()[row];
    return "вид светового проёма " + std::to_string(expected.Kind) + ", секторы " + SectorsText(expected.Sectors);
  }
  // The keys are left out because the climate tables have no key cells: ClimateRow finds the row
  // through ClimateRows instead.
  void Store(std::size_t row, const std::vector<double>&, const std::vector<double>& values,
             TKEOMethodTables& tables) const override {
    for (std::size_t i = 0; i < values.size(); ++i) (tables.*table_)[row][i] = values[i];
  }

 private:
  std::string_view name_;
  TKEOMethodTables::TClimateTable TKEOMethodTables::*table_;
};

// Reads the file's lines one by one into the tables, checking the layout as it goes.
class TTablesReader {
 public:
  // The tables may come in any order in the file, as OpenSection finds them by name. The order
  // here decides which missing table is reported first, and its index links a section to its count
  // in rowsRead_.
  TTablesReader() {
    sections_.push_back(std::make_unique<TB2Section>());
    sections_.push_back(std::make_unique<TR0Section>("Б.4", &TKEOMethodTables::B4));
    sections_.push_back(std::make_unique<TR0Section>("Б.5", &TKEOMethodTables::B5));
    sections_.push_back(std::make_unique<TB6Section>());
    sections_.push_back(std::make_unique<TClimateSection>("mN", &TKEOMethodTables::MN));
    sections_.push_back(std::make_unique<TClimateSection>("CN", &TKEOMethodTables::CN));
    rowsRead_.assign(sections_.size(), -1);
  }

  TKEOMethodTables Read(std::string_view text) {
    // A UTF-8 byte order mark would otherwise hide the # or [ that begins the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // A last line without a newline is still processed; the empty remainder then ends the loop.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      // Blank and comment lines are counted too, so the number in a message is the one a text
      // editor shows.
      Line(++number, line);
    }
    CloseSection(0);
    for (std::size_t s = 0; s < sections_.size(); ++s)
      if (rowsRead_[s] < 0) throw EKEOTablesFormat(0, "нет таблицы " + std::string(sections_[s]->Name()));
    return tables_;
  }

 private:
  void Line(int number, std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    // Comments are recognised just at the start of a line, after optional spaces or tabs.
    if (first == std::string_view::npos || line[first] == '#') return;
    line.remove_prefix(first);
    if (line.front() == '[') {
      OpenSection(number, line);
      return;
    }
    // This can happen only before the first header: after it a table stays open until the next one
    // replaces it or reading ends.
    if (current_ < 0) throw EKEOTablesFormat(number, "строка вне таблицы: таблица начинается с её имени в квадратных скобках");
    Row(number, Tokens(line));
  }

  void OpenSection(int number, std::string_view line) {
    const std::size_t close = line.find(']');
    const std::string name(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    // Nothing but spaces or tabs may follow the bracket, not even a comment.
    if (close == std::string_view::npos || line.find_first_not_of(" \t", close + 1) != std::string_view::npos)
      throw EKEOTablesFormat(number, "имя таблицы пишется в квадратных скобках одно в строке");
    // The previous table is closed before the new name is looked up, so an unfinished table is
    // reported ahead of an unknown or repeated name.
    CloseSection(number);
    for (std::size_t s = 0; s < sections_.size(); ++s) {
      if (sections_[s]->Name() != name) continue;
      if (rowsRead_[s] >= 0) throw EKEOTablesFormat(number, "таблица " + name + " уже была");
      current_ = static_cast<int>(s);
      // Going from -1 to 0 marks the table as begun, which is what the checks for repeated and
      // missing tables look at.
      rowsRead_[s] = 0;
      return;
    }
    throw EKEOTablesFormat(number, "неизвестная таблица «" + name + "»: в файле бывают таблицы Б.2, Б.4, Б.5, Б.6, mN и CN");
  }

  // The table read so far must be complete before another begins or the text ends (at `number`).
  void CloseSection(int number) {
    if (current_ < 0) return;
    const TTableSection& section = *sections_[static_cast<std::size_t>(current_)];
    const auto read = static_cast<std::size_t>(rowsRead_[static_cast<std::size_t>(current_)]);
    // Row refuses surplus rows, so the count can only be short here, and it is then also the index
    // of the row expected next.
    if (read < section.RowCount()) {
      throw EKEOTablesFormat(number, "таблица " + std::string(section.Name()) + " не окончена (прочитано строк: " +
                                         std::to_string(read) + " из " + std::to_string(section.RowCount()) +
                                         "); следующей должна быть строка " + section.ExpectedKeys(read));
    }
    current_ = -1;
  }

  void Row(int number, const std::vector<std::string>& tokens) {
    const TTableSection& section = *sections_[static_cast<std::size_t>(current_)];
    // A reference, so that the increment at the end counts the row. It comes after Store, and a
    // row that throws is therefore not counted.
    int& read = rowsRead_[static_cast<std::size_t>(current_)];
    const auto row = static_cast<std::size_t>(read);
    if (row >= section.RowCount())
      throw EKEOTablesFormat(number, "лишняя строка: строк в таблице " + std::string(section.Name()) + " ровно " +
                                         std::to_string(section.RowCount()));
    // Keys plus values: 2 + 7 = 9 tokens for Б.2, 2 + 12 = 14 for Б.4 and Б.5, 4 + 6 = 10 for Б.6
    // and 2 + 5 = 7 for mN and CN.
    const std::size_t expected = section.KeyCount() + section.ValueCount();
    if (tokens.size() != expected)
      throw EKEOTablesFormat(number, "значений в строке " + std::to_string(tokens.size()) + ", а в строке таблицы " +
                                         std::string(section.Name()) + " их должно быть " + std::to_string(expected));
    const std::vector<std::string> keyTokens(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(section.KeyCount()));
    // Must follow the count check, because KeysMatch indexes the key tokens without looking at
    // their number.
    if (!section.KeysMatch(row, keyTokens))
      throw EKEOTablesFormat(number, "не те ключи: на этом месте таблицы " + std::string(section.Name()) +
                                         " стоит строка " + section.ExpectedKeys(row));
    std::vector<double> keys;
    for (const std::string& token : keyTokens) {
      double value = 0;
      // Numeric keys have already parsed in KeysMatch. The 0 is for a sector list such as "2,8" or
      // "*", which the climate section ignores.
      keys.push_back(TryStrToFloat(token, value) ? value : 0);
    }
    std::vector<double> values;
    for (std::size_t i = section.KeyCount(); i < tokens.size(); ++i) values.push_back(Value(number, section, tokens[i]));
    section.Store(row, keys, values, tables_);
    ++read;
  }

  static double Value(int number, const TTableSection& section, const std::string& token) {
    if (token == kNotGivenMark) {
      if (section.AllowsNotGiven()) return kNotGiven;
      throw EKEOTablesFormat(number, "прочерк допускается только в таблице Б.6, а в таблице " +
                                         std::string(section.Name()) + " нужны все значения");
    }
    double value = 0;
    // The finiteness test keeps a NaN written out as text from passing for a cell not given, which
    // must be marked with a dash.
    if (!TryStrToFloat(token, value) || !std::isfinite(value))
      throw EKEOTablesFormat(number, "«" + token + "» — не число (дробная часть отделяется точкой)");
    if (value <= 0) throw EKEOTablesFormat(number, "значение " + token + " не больше нуля");
    return value;
  }

  std::vector<std::unique_ptr<TTableSection>> sections_;
  // Per table: the rows read, -1 while it has not begun.
  std::vector<int> rowsRead_;
  // Index of the open table in sections_, -1 while none is open.
  int current_ = -1;
  TKEOMethodTables tables_;
};

// An empty Source means that the shipped tables are in use; KEOMethodTablesFileToEdit depends on
// this to choose what to copy.
struct TTablesInUse {
  TKEOMethodTables Tables;
  std::string Source;
  std::vector<std::string> Folders;
};

// Starts from the shipped tables, so look-ups work before any file is loaded. The first call
// parses the shipped text if that has not been done, and a refusal of that text would be thrown
// from here.
TTablesInUse& InUse() {
  static TTablesInUse inUse{ShippedKEOMethodTables(), {}, {}};
  return inUse;
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("файл не читается: " + error.message());
  // The size is checked before anything is read, so a huge file is never brought into memory.
  if (size > kMaxFileSize) throw std::runtime_error("файл слишком велик для файла таблиц");
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw std::runtime_error("файл не открывается");
  std::ostringstream text;
  // Inserting an empty stream buffer sets the fail state of the output stream, so an empty file
  // skips it. It yields an empty text, which the reader then refuses for lacking table Б.2.
  if (size > 0) text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("файл не читается");
  return text.str();
}

}  // namespace

std::string KzdRowText(const TKzdRowKeys& keys) {
  return "lт/dп = " + Key(keys.LtdP) + ", ρф = " + Key(keys.Rf) + ", ρср = " + Key(keys.RoSr) + ", Z1 = " + Key(keys.Z1);
}

EKEOTablesFormat::EKEOTablesFormat(int line, const std::string& problem)
    : std::runtime_error((line > 0 ? "строка " + std::to_string(line) : std::string("в конце файла")) + ": " +
                         problem),
      Line(line),
      Problem(problem) {}

// Each call uses a fresh reader and returns the tables by value, so a refused text throws without
// touching the tables in use.
TKEOMethodTables ReadKEOMethodTables(std::string_view text) {
  return TTablesReader().Read(text);
}

std::string_view ShippedKEOMethodTablesText() {
  return kShippedKEOMethodTablesText;
}

const TKEOMethodTables& ShippedKEOMethodTables() {
  static const TKEOMethodTables shipped = ReadKEOMethodTables(ShippedKEOMethodTablesText());
  return shipped;
}

// The reference stays valid, but LoadKEOMethodTablesFile replaces the contents behind it, so
// values needed across a reload have to be copied.
const TKEOMethodTables& KEOMethodTables() {
  return InUse().Tables;
}

const std::string& KEOMethodTablesSource() {
  return InUse().Source;
}

// The order is the precedence: the first folder holding the file wins, and the first non-empty one
// receives the copy for editing. The tables in use do not change until the next load.
void SetKEOMethodTablesFolders(std::vector<std::string> folders) {
  InUse().Folders = std::move(folders);
}

std::string FindKEOMethodTablesFile() {
  for (const std::string& folder : InUse().Folders) {
    if (folder.empty()) continue;
    const std::filesystem::path file = std::filesystem::path(folder) / kKEOMethodTablesFileName;
    std::error_code error;
    // The overload with an error code does not throw for a folder that cannot be examined; the
    // search goes on to the next.
    if (std::filesystem::is_regular_file(file, error)) return file.string();
  }
  return {};
}

// The result is a text to show, not always a bare path: when the copy cannot be made, the reason
// follows in brackets. With no folder set it is the file in use, or just the file name when the
// shipped tables are in use.
std::string KEOMethodTablesFileToEdit() {
  const TTablesInUse& inUse = InUse();
  const auto settings = std::find_if(inUse.Folders.begin(), inUse.Folders.end(),
                                     [](const std::string& folder) { return !folder.empty(); });
  if (settings == inUse.Folders.end()) return inUse.Source.empty() ? kKEOMethodTablesFileName : inUse.Source;
  const std::filesystem::path copy = std::filesystem::path(*settings) / kKEOMethodTablesFileName;
  std::error_code error;
  // An existing copy is returned as it is and never overwritten, so the person's edits survive.
  if (std::filesystem::exists(copy, error)) return copy.string();
  // The settings folder's copy starts as the tables in use: the file they were read from (the
  // data folder's, which an installed program cannot let the person change), else the shipped text.
  std::string failure;
  try {
    const std::string text =
        inUse.Source.empty() ? std::string(ShippedKEOMethodTablesText()) : ReadWholeFile(inUse.Source);
    // The error code is not looked at here: if the folder could not be created, the write below
    // fails and supplies the reason.
    std::filesystem::create_directories(*settings, error);
    if (!platform::WriteFileAtomically(copy.string(), text, &failure) && failure.empty())
      failure = "файл не записан";
  } catch (const std::exception& e) {  // the file in use no longer reads
    failure = e.what();
  }
  if (!failure.empty()) return copy.string() + " (копия не создана: " + failure + ")";
  return copy.string();
}

TKEOTablesLoad LoadKEOMethodTablesFile(const std::string& path) {
  TTablesInUse& inUse = InUse();
  // Resetting first means that an empty path, or a failure further on, leaves the shipped tables
  // with an empty Source and never the tables of an earlier file.
  inUse.Tables = ShippedKEOMethodTables();
  inUse.Source.clear();
  if (path.empty()) return {};
  try {
    inUse.Tables = ReadKEOMethodTables(ReadWholeFile(path));
    // Set after the tables have been read and assigned, so Source names a file only when its
    // tables were accepted.
    inUse.Source = path;
    return {};
  } catch (const std::exception& refused) {  // a text without the layout, or a file that does not read
    inUse.Tables = ShippedKEOMethodTables();
    return {"Файл таблиц метода расчёта КЕО " + path + " не принят: " + refused.what() +
            ".\nИспользуются таблицы, поставляемые с программой."};
  }
}
