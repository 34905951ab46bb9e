/*
 * Reads and writes workbooks by running one Python script, openpyxl_book.py, and exchanging JSON
 * with it. Reading parses the script's answer into sheets and cells; writing packs cells and
 * merged ranges into a one-sheet spec passed as an argument. The two directions lay out a cell
 * differently, so a change to either must be matched in the script.
 */
#include "support/OpenpyxlBook.h"

#include <nlohmann/json.hpp>

#include "support/DebianPython.h"

namespace testsupport {

std::vector<OpenpyxlSheet> ReadXlsxWithOpenpyxl(const std::filesystem::path& file) {
  const nlohmann::json answer = nlohmann::json::parse(RunDebianPython(
      SupportScript("openpyxl_book.py"), {"read", file.string()}, "openpyxl refused " + file.string()));
  std::vector<OpenpyxlSheet> sheets;
  // at() throws on a missing key or element, so an answer of another shape ends the read instead
  // of giving half-filled sheets.
  for (const auto& given : answer.at("sheets")) {
    OpenpyxlSheet sheet;
    sheet.title = given.at("title").get<std::string>();
    sheet.merged = given.at("merged").get<std::vector<std::string>>();
    sheet.orientation = given.at("orientation").get<std::string>();
    sheet.printTitleRows = given.at("print_title_rows").get<std::string>();
    const auto& margins = given.at("margins");
    sheet.leftMargin = margins.at(0).get<double>();
    sheet.rightMargin = margins.at(1).get<double>();
    sheet.topMargin = margins.at(2).get<double>();
    sheet.bottomMargin = margins.at(3).get<double>();
    for (const auto& c : given.at("cells")) {
      OpenpyxlCell cell;
      cell.type = c.at(2).get<std::string>();
      if (cell.type == "n") {
        cell.number = c.at(3).get<double>();
      } else if (cell.type == "b") {
        cell.number = c.at(3).get<bool>() ? 1 : 0;
      } else {
        cell.text = c.at(3).get<std::string>();
      }
      // A date fills both members: its ISO text came from element 3 above, its day count from
      // element 5, read for dates only.
      if (cell.type == "d") cell.number = c.at(5).get<double>();
      cell.format = c.at(4).get<std::string>();
      sheet.cells[{c.at(0).get<int>(), c.at(1).get<int>()}] = std::move(cell);
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

void WriteXlsxWithOpenpyxl(const std::filesystem::path& file, const std::vector<OpenpyxlValue>& cells,
                           const std::vector<std::string>& merged) {
  nlohmann::json sheet;
  sheet["title"] = "Лист1";
  sheet["cells"] = nlohmann::json::array();
  for (const OpenpyxlValue& v : cells) {
    // A text goes out quoted and a number bare, so the text "12" and the number 12 stay distinct.
    sheet["cells"].push_back(v.isText ? nlohmann::json::array({v.row, v.col, v.text})
                                      : nlohmann::json::array({v.row, v.col, v.number}));
  }
  sheet["merged"] = merged;
  const nlohmann::json spec = {{"sheets", nlohmann::json::array({sheet})}};
  RunDebianPython(SupportScript("openpyxl_book.py"), {"write", spec.dump(), file.string()},
                  "openpyxl could not write " + file.string());
}

}  // namespace testsupport
