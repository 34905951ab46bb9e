/*
 * Builds a world with point, line or area noise sources and checks the texts and character fonts
 * that the emission models write into the protocol sheet. A test adds sources, calls StartProtocol
 * before running a model, then reads the sheet through Captions, FindRow or BandTexts. The
 * character checks walk UTF-8 text by characters rather than bytes, since the sheet addresses
 * fonts by character position. The duct fixture first replaces table contents in a database copy
 * and then connects to it, so its expected values are known.
 */
#include "support/EmissionFixture.h"

#include <memory>

#include "noise/model/SoundCommander.h"
#include "support/TestDatabase.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace testsupport {

namespace {

// Polyline kind that keeps its own heights and links to nothing.
constexpr int kFreePolyLine = 5;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
// character: "колено" has 12 bytes and counts as 6.
std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

namespace {

// Each table is emptied first, so the inserted rows are its sole content. The inserts name no
// columns, so their values must keep to the tables' column order and count.
const char* const kKnownDuctTables = R"sql(
  delete from dL3Vals;
  insert into dL3Vals values (0, 100000, 3, 3, 3, 3, 3, 3, 3, 3);
  delete from OtragenieTips;
  insert into OtragenieTips values (0, 100000, 2, 2, 2, 2, 2, 2, 2, 2);
  delete from OtragenieTips25;
  insert into OtragenieTips25 values (0, 100000, 4, 4, 4, 4, 4, 4, 4, 4);
  delete from VozduhovodTips;
  insert into VozduhovodTips values (1, 0, 100000, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5);
  insert into VozduhovodTips values (0, 0, 100000, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25);
  delete from PovorotTips;
  insert into PovorotTips values (0, 'колено', 0, 100000, 1, 1, 1, 1, 1, 1, 1, 1);
  insert into PovorotTips values (4, 'отвод с лопатками', 0, 100000, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5);
)sql";

}  // namespace

// The tables are changed before Connect, and the world is created after it. If Connect fails,
// ASSERT_TRUE leaves SetUp with env and snd still null, and GoogleTest skips the test body. snd
// points into the world that env owns, so it must not be used after env is reset.
void KnownDuctTablesTest::SetUp() {
  const std::filesystem::path file = CopyShipped();
  RunSql(file, kKnownDuctTables);
  ASSERT_TRUE(Connect(file));
  env = std::make_unique<EmissionWorld>();
  snd = &env->PointSource();
}

EmissionWorld::EmissionWorld() = default;

// The protocol switches set by StartProtocol are not members of the world and would outlast it, so
// the protocol is turned off here for the next test.
EmissionWorld::~EmissionWorld() { SetExcelProtocol(false); }

TSoundObj& EmissionWorld::PointSource() {
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->SetPointGeometry(MakeXYZ(0, 0, 1));
  return *world.SoundCommander->AddSoundToList(std::move(snd));
}

// The null check is an EXPECT because GoogleTest's ASSERT macros work only in functions returning
// void. GeomTip must match the kind of body put into Geometry.
TSoundObj& EmissionWorld::LineSource(double length) {
  TPolyLineBody* line = world.AddPolyLineBody({MakeXYZ(0, 0, 1), MakeXYZ(length, 0, 1)}, kFreePolyLine, nullptr);
  EXPECT_NE(line, nullptr);
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->GeomTip = kSoundLine;
  snd->Geometry = line;
  return *world.SoundCommander->AddSoundToList(std::move(snd));
}

TSoundObj& EmissionWorld::AreaSource(const TAXYZ& outline) {
  TPolygonBody* area = world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  EXPECT_NE(area, nullptr);
  auto snd = std::make_unique<TSoundObj>(&world);
  snd->GeomTip = kSoundArea;
  snd->Geometry = area;
  return *world.SoundCommander->AddSoundToList(std::move(snd));
}

// Setting CurRow to 0 after the new sheet is made gives Captions and FindRow a known start: rows 1
// to CurRow are what was written since.
platform::Worksheet& EmissionWorld::StartProtocol(bool withDetail) {
  ExcelProtocolOn = true;
  ExcelProtocolDetail = withDetail;
  TExcelReport& report = *world.ExcelReport;
  report.Init();
  report.ForceNewSheet();
  report.CurRow = 0;
  return *report.CurSheet;
}

// Row r lands at index r - 1, and rows without a caption keep their place as empty texts.
std::vector<std::string> EmissionWorld::Captions() {
  std::vector<std::string> captions;
  for (int row = 1; row <= CurRow(); ++row) captions.push_back(Sheet().Text(row, 1));
  return captions;
}

int EmissionWorld::FindRow(const std::string& caption, int from) {
  for (int row = from; row <= CurRow(); ++row)
    if (Sheet().Text(row, 1) == caption) return row;
  return 0;
}

// Steps from lead byte to lead byte, taking each character's length from its lead. In "aД",
// position 2 skips one byte, meets lead 0xD0 and returns two bytes. A position below 1 never
// matches and gives "".
std::string CharacterAt(const std::string& text, int position) {
  int index = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    if (++index == position) return text.substr(i, length);
    i += length;
  }
  return std::string();
}

void ExpectGreekStandInsOnly(const platform::Worksheet& sheet) {
  const auto used = sheet.UsedArea();
  if (!used) return;
  for (int row = used->FirstRow; row <= used->LastRow; ++row) {
    for (int col = used->FirstCol; col <= used->LastCol; ++col) {
      const std::string text = sheet.Text(row, col);
      // Positions stop at the character count, so valid UTF-8 never yields "" here; find would
      // locate "" at 0 and let it pass.
      for (int pos = 1; pos <= static_cast<int>(CharacterCount(text)); ++pos) {
        const platform::TFontSpec font = sheet.CharacterFont(row, col, pos);
        const std::string c = CharacterAt(text, pos);
        const std::string where =
            "row " + std::to_string(row) + " col " + std::to_string(col) + " position " + std::to_string(pos);
        if (font.Name == "Symbol") {
          EXPECT_NE(std::string("DWptarcf").find(c), std::string::npos) << where << " of \"" << text << "\"";
        }
        if (font.Script == platform::FontScript::Superscript) {
          EXPECT_NE(std::string("0123456789").find(c), std::string::npos) << where << " of \"" << text << "\"";
        }
      }
    }
  }
}

void ExpectSymbolAt(const platform::Worksheet& sheet, int row, int col, int position, const std::string& letter) {
  EXPECT_EQ(sheet.CharacterFont(row, col, position).Name, "Symbol") << "row " << row << " col " << col;
  EXPECT_EQ(CharacterAt(sheet.Text(row, col), position), letter) << "row " << row << " col " << col;
}

std::vector<std::string> BandTexts(const platform::Worksheet& sheet, int row) {
  std::vector<std::string> texts;
  for (int col = kFirstBandColumn; col <= kLastBandColumn; ++col) texts.push_back(sheet.Text(row, col));
  return texts;
}

std::vector<double> Bands(const TOktavArray& okt) { return std::vector<double>(okt.begin(), okt.end()); }

}  // namespace testsupport
