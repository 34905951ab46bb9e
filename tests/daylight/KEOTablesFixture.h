#pragma once
// What the tests of the daylight method's tables share: the shipped tables text with rows of
// table Б.6 completed as a user would complete them, written into a folder, and a guard that puts
// the shipped tables back in use (and forgets the folders searched) when a test ends.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "daylight/KEOMethodTables.h"

namespace daylighttest {

// Puts the shipped tables back in use when it goes.
struct ShippedTablesAfterwards {
  ~ShippedTablesAfterwards() {
    SetKEOMethodTablesFolders({});
    LoadKEOMethodTablesFile("");
  }
};

// The shipped tables text with every line of the Б.6 rows given replaced by the row's keys and
// `values` (the six cells of the row, written as in the file).
inline std::string CompletedTablesText(const std::vector<TKzdRowKeys>& rows, const std::string& values) {
  std::istringstream in{std::string(ShippedKEOMethodTablesText())};
  std::string out;
  bool inB6 = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("[")) inB6 = line == "[Б.6]";
    std::istringstream cells(line);
    TKzdRowKeys keys;
    if (inB6 && cells >> keys.LtdP >> keys.Rf >> keys.RoSr >> keys.Z1) {
      for (const TKzdRowKeys& row : rows) {
        if (row.LtdP == keys.LtdP && row.Rf == keys.Rf && row.RoSr == keys.RoSr && row.Z1 == keys.Z1) {
          std::ostringstream completed;
          completed << keys.LtdP << " " << keys.Rf << " " << keys.RoSr << " " << keys.Z1 << " " << values;
          line = completed.str();
        }
      }
    }
    out += line + "\n";
  }
  return out;
}

inline std::filesystem::path WriteTablesFile(const std::filesystem::path& folder, const std::string& text) {
  const std::filesystem::path file = folder / kKEOMethodTablesFileName;
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

}  // namespace daylighttest
