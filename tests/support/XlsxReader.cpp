/*
 * Fetches spreadsheet contents for the tests along two paths that share one table of GDAL
 * functions, bound at first use. Cell values come from GDAL's XLSX driver, while layout, styles,
 * rich text and defined names come from XML parts that ReadPackagePart unzips and pugixml parses.
 * For a sheet, the shared lists of fonts, borders, formats and strings are laid out by position
 * first, because the cells walked afterwards refer to them by number. A required part that is
 * absent or no XML ends in an exception; absent shared strings just mean no rich texts.
 */
#include "support/XlsxReader.h"

#include <cpl_conv.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "support/GdalLibrary.h"

namespace testsupport {
namespace {

// GDAL is loaded when a test first reads a file with it: linked into the test program, its many
// shared libraries would be loaded by every test process, most of which never touch it.
class Gdal {
 public:
  // The static is built on the first call, so the functions are bound once per process and later
  // calls only hand back the reference.
  static const Gdal& Get() {
    static const Gdal gdal;
    return gdal;
  }

  // decltype takes each pointer type from GDAL's headers without using the function itself, so the
  // calls are type-checked while no link to the library arises.
  decltype(&GDALOpenEx) OpenEx;
  decltype(&GDALClose) Close;
  decltype(&GDALDatasetGetLayerCount) DatasetGetLayerCount;
  decltype(&GDALDatasetGetLayer) DatasetGetLayer;
  decltype(&OGR_L_ResetReading) L_ResetReading;
  decltype(&OGR_L_GetNextFeature) L_GetNextFeature;
  decltype(&OGR_L_GetName) L_GetName;
  decltype(&OGR_F_GetFID) F_GetFID;
  decltype(&OGR_F_GetFieldCount) F_GetFieldCount;
  decltype(&OGR_F_IsFieldSetAndNotNull) F_IsFieldSetAndNotNull;
  decltype(&OGR_F_GetFieldAsString) F_GetFieldAsString;
  decltype(&OGR_F_Destroy) F_Destroy;
  decltype(&VSIIngestFile) IngestFile;
  decltype(&VSIFree) Free;

 private:
  Gdal() {
    // The name is plain text that the compiler cannot compare with the member, so a wrong one
    // would be called through the wrong signature. A new function needs a member above and a line
    // here.
    BindGdal(OpenEx, "GDALOpenEx");
    BindGdal(Close, "GDALClose");
    BindGdal(DatasetGetLayerCount, "GDALDatasetGetLayerCount");
    BindGdal(DatasetGetLayer, "GDALDatasetGetLayer");
    BindGdal(L_ResetReading, "OGR_L_ResetReading");
    BindGdal(L_GetNextFeature, "OGR_L_GetNextFeature");
    BindGdal(L_GetName, "OGR_L_GetName");
    BindGdal(F_GetFID, "OGR_F_GetFID");
    BindGdal(F_GetFieldCount, "OGR_F_GetFieldCount");
    BindGdal(F_IsFieldSetAndNotNull, "OGR_F_IsFieldSetAndNotNull");
    BindGdal(F_GetFieldAsString, "OGR_F_GetFieldAsString");
    BindGdal(F_Destroy, "OGR_F_Destroy");
    BindGdal(IngestFile, "VSIIngestFile");
    BindGdal(Free, "VSIFree");
  }
};

// A missing attribute, or a null node, gives an empty string. Callers can therefore ask through
// absent elements without checking, but cannot tell absent from empty.
std::string AttributeText(const pugi::xml_node& node, const char* name) {
  return node.attribute(name).as_string();
}

// Nodes taken from the document are only handles into it, so the caller has to keep the returned
// document for as long as it uses them. pugixml copies the text, which may go at the end of this
// function.
pugi::xml_document ParsePart(const std::filesystem::path& file, const std::string& part) {
  pugi::xml_document doc;
  const std::optional<std::string> text = ReadPackagePart(file, part);
  if (!text) throw std::runtime_error("no part " + part);
  if (!doc.load_string(text->c_str())) throw std::runtime_error("part " + part + " is no XML");
  return doc;
}

// The text of a shared string item or a run: every <t> below it joined.
std::string JoinedText(const pugi::xml_node& node) {
  // The leading dot keeps the search below this node; a bare //t would start at the document's
  // root and join the texts of all items.
  std::string text;
  for (const pugi::xpath_node& t : node.select_nodes(".//t")) text += t.node().text().get();
  return text;
}

// Serves both the properties of a run, where the font is called rFont, and a font of the styles
// part, where it is called name. A null node gives the defaults: no font, not bold, not italic,
// size 0.
XlsxRun RunFont(const pugi::xml_node& font) {
  XlsxRun run;
  const pugi::xml_node name = font.child("rFont") ? font.child("rFont") : font.child("name");
  run.font = AttributeText(name, "val");
  // The element alone switches the property on: <b/> is bold, <b val="0"/> is not.
  run.bold = font.child("b") && AttributeText(font.child("b"), "val") != "0";
  run.italic = font.child("i") && AttributeText(font.child("i"), "val") != "0";
  run.size = font.child("sz").attribute("val").as_double();
  run.vertAlign = AttributeText(font.child("vertAlign"), "val");
  return run;
}

// A side that is missing or has no style attribute counts as having no line.
bool HasLine(const pugi::xml_node& border, const char* side) {
  return !AttributeText(border.child(side), "style").empty();
}

}  // namespace

std::string CellName(int row, int col) {
  std::string letters;
  // There is no digit for zero in column letters, hence the c - 1. Column 28: 27 % 26 = 1 gives B,
  // 27 / 26 = 1 goes on and gives A in front, so AB. Column 26 gives Z and stops.
  for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

std::pair<int, int> ParseCellName(const std::string& name) {
  int col = 0;
  std::size_t i = 0;
  // The inverse of CellName: for AB12 the column goes 1, then 1 * 26 + 2 = 28, and the rest is
  // read as row 12. Only capital letters count, and an empty name gives (0, 0).
  for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i) col = col * 26 + (name[i] - 'A' + 1);
  return {std::atoi(name.c_str() + i), col};
}

std::vector<std::pair<std::string, XlsxCells>> ReadCellsWithGdal(const std::filesystem::path& file) {
  const Gdal& gdal = Gdal::Get();
  // Naming the one driver keeps GDAL from trying its others on the file.
  const char* drivers[] = {"XLSX", nullptr};
  const char* options[] = {"HEADERS=DISABLE", "FIELD_TYPES=STRING", nullptr};
  GDALDatasetH dataset =
      gdal.OpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr);
  if (!dataset) throw std::runtime_error("GDAL cannot open " + file.string());
  std::vector<std::pair<std::string, XlsxCells>> sheets;
  for (int i = 0; i < gdal.DatasetGetLayerCount(dataset); ++i) {
    OGRLayerH layer = gdal.DatasetGetLayer(dataset, i);
    XlsxCells cells;
    gdal.L_ResetReading(layer);
    int row = 0;
    // Each feature handed out belongs to the caller, so every pass has to reach F_Destroy; the
    // null after the last one ends the loop.
    while (OGRFeatureH feature = gdal.L_GetNextFeature(layer)) {
      // The driver numbers the rows of a sheet from 1 when no row is taken as headers.
      row = static_cast<int>(gdal.F_GetFID(feature));
      for (int field = 0; field < gdal.F_GetFieldCount(feature); ++field) {
        if (!gdal.F_IsFieldSetAndNotNull(feature, field)) continue;
        std::string text = gdal.F_GetFieldAsString(feature, field);
        // Fields count from 0 and columns from 1, so field 0 is column A. Unset, null and empty
        // fields leave no key.
        if (!text.empty()) cells[{row, field + 1}] = text;
      }
      gdal.F_Destroy(feature);
    }
    // The name is copied into the pair here, since GDAL's own string goes with the dataset closed
    // below.
    sheets.emplace_back(gdal.L_GetName(layer), std::move(cells));
  }
  gdal.Close(dataset);
  return sheets;
}

std::optional<std::string> ReadPackagePart(const std::filesystem::path& file, const std::string& part) {
  const Gdal& gdal = Gdal::Get();
  // GDAL reads inside the zip by path: part xl/workbook.xml of /tmp/a.xlsx becomes
  // /vsizip//tmp/a.xlsx/xl/workbook.xml.
  const std::string name = "/vsizip/" + file.string() + "/" + part;
  GByte* bytes = nullptr;
  vsi_l_offset size = 0;
  // The last argument caps the part at 64 MiB; a larger one fails like an absent one and gives
  // nullopt.
  if (!gdal.IngestFile(nullptr, name.c_str(), &bytes, &size, 64 * 1024 * 1024)) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  gdal.Free(bytes);
  return text;
}

// The index is the number in the part's file name, not a position looked up in the workbook.
XlsxSheetXml ReadSheetXml(const std::filesystem::path& file, int index) {
  XlsxSheetXml result;
  const pugi::xml_document sheet = ParsePart(file, "xl/worksheets/sheet" + std::to_string(index) + ".xml");
  const pugi::xml_document styles = ParsePart(file, "xl/styles.xml");
  pugi::xml_document strings;
  if (const std::optional<std::string> text = ReadPackagePart(file, "xl/sharedStrings.xml"))
    strings.load_string(text->c_str());

  const pugi::xml_node root = sheet.child("worksheet");
  for (const pugi::xml_node& merge : root.child("mergeCells").children("mergeCell"))
    result.merges.push_back(AttributeText(merge, "ref"));
  // One col element covers a range: min 2, max 4 stores the same width for columns 2, 3 and 4.
  for (const pugi::xml_node& col : root.child("cols").children("col"))
    for (int c = col.attribute("min").as_int(); c <= col.attribute("max").as_int(); ++c)
      result.widths[c] = col.attribute("width").as_double();
  const pugi::xml_node setup = root.child("pageSetup");
  result.orientation = AttributeText(setup, "orientation");
  for (const char* side : {"left", "right", "top", "bottom"})
    result.margins[side] = root.child("pageMargins").attribute(side).as_double();

  // These lists keep the file's order because references are zero-based positions in it. Their
  // nodes point into the documents above, which live until the function returns.
  std::vector<pugi::xml_node> sharedItems;
  for (const pugi::xml_node& si : strings.child("sst").children("si")) sharedItems.push_back(si);
  std::vector<pugi::xml_node> fonts, borders, xfs;
  const pugi::xml_node styleRoot = styles.child("styleSheet");
  for (const pugi::xml_node& n : styleRoot.child("fonts").children("font")) fonts.push_back(n);
  for (const pugi::xml_node& n : styleRoot.child("borders").children("border")) borders.push_back(n);
  for (const pugi::xml_node& n : styleRoot.child("cellXfs").children("xf")) xfs.push_back(n);
  std::map<int, std::string> customFormats;
  for (const pugi::xml_node& n : styleRoot.child("numFmts").children("numFmt"))
    customFormats[n.attribute("numFmtId").as_int()] = AttributeText(n, "formatCode");

  for (const pugi::xml_node& row : root.child("sheetData").children("row")) {
    // Only rows that carry a height get an entry.
    if (row.attribute("ht")) result.heights[row.attribute("r").as_int()] = row.attribute("ht").as_double();
    for (const pugi::xml_node& c : row.children("c")) {
      const std::pair<int, int> at = ParseCellName(AttributeText(c, "r"));
      // A cell without s takes style 0, the first of cellXfs.
      const int style = c.attribute("s").as_int();
      result.styles[at] = style;
      // A style number outside the list keeps its entry in styles but gets no font, border,
      // alignment or format.
      if (style >= 0 && static_cast<std::size_t>(style) < xfs.size()) {
        const pugi::xml_node xf = xfs[static_cast<std::size_t>(style)];
        const auto fontId = xf.attribute("fontId").as_uint();
        if (fontId < fonts.size()) result.cellFonts[at] = RunFont(fonts[fontId]);
        const auto borderId = xf.attribute("borderId").as_uint();
        // The range check comes first, so an unknown border is never indexed and counts as not
        // framed.
        result.borders[at] = borderId < borders.size() && HasLine(borders[borderId], "left") &&
                             HasLine(borders[borderId], "right") && HasLine(borders[borderId], "top") &&
                             HasLine(borders[borderId], "bottom");
        const pugi::xml_node alignment = xf.child("alignment");
        // Both bars are written even around empty values: centred and wrapped without a vertical
        // setting reads center||wrap.
        result.alignments[at] = AttributeText(alignment, "horizontal") + "|" +
                                AttributeText(alignment, "vertical") + "|" +
                                (alignment.attribute("wrapText").as_bool() ? "wrap" : "");
        const int numFmt = xf.attribute("numFmtId").as_int();
        // No type attribute and a value present means a number. A format defined in the file wins,
        // then 0 reads General, and another built-in one is given as its number, so 14 becomes
        // "14".
        if (AttributeText(c, "t").empty() && c.child("v"))
          result.numberFormats[at] = customFormats.count(numFmt) ? customFormats[numFmt]
                                     : numFmt == 0               ? "General"
                                                                 : std::to_string(numFmt);
      }
      // For type s the value is a position in the shared strings, not text. Items without runs are
      // plain texts and get no entry.
      if (AttributeText(c, "t") == "s") {
        const auto item = static_cast<std::size_t>(c.child("v").text().as_int());
        if (item < sharedItems.size() && sharedItems[item].child("r")) {
          std::vector<XlsxRun> runs;
          for (const pugi::xml_node& r : sharedItems[item].children("r")) {
            // A run without rPr gives an empty font and size 0, which stand for the cell's own
            // font.
            XlsxRun run = RunFont(r.child("rPr"));
            run.text = JoinedText(r);
            runs.push_back(run);
          }
          result.richTexts[at] = runs;
        }
      }
    }
  }
  return result;
}

std::map<std::pair<std::string, int>, std::string> ReadDefinedNames(const std::filesystem::path& file) {
  std::map<std::pair<std::string, int>, std::string> names;
  const pugi::xml_document workbook = ParsePart(file, "xl/workbook.xml");
  // localSheetId counts sheets from 0, unlike the index ReadSheetXml takes.
  for (const pugi::xml_node& n : workbook.child("workbook").child("definedNames").children("definedName"))
    names[{AttributeText(n, "name"), n.attribute("localSheetId").as_int()}] = n.text().get();
  return names;
}

double ShownColumnWidth(double storedWidth) {
  constexpr double kPixelsPerCharacter = 7;
  constexpr double kMarginPixels = 5;
  // Whole pixels first, then margins off: stored 10.7109375 gives 74.98 + 0.5, cut to 75, and (75
  // - 5) / 7 = 10. Stored 9.14 gives 64 pixels and 59 / 7, rounded to 8.43.
  const double pixels = std::trunc(storedWidth * kPixelsPerCharacter + 0.5);
  return std::round((pixels - kMarginPixels) / kPixelsPerCharacter * 100) / 100;
}

}  // namespace testsupport
