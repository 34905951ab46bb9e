#pragma once
// The last workbook a report handed to the recording desktop, read back from its file: the cell
// texts of every sheet (GDAL) and each sheet's package XML, with the font of one character of a
// rich cell. Reports save into the system's temporary folder; the fixture points it at a folder
// of the test's own, so that tests running at once never meet.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/DesktopShell.h"
#include "platform/Workbook.h"
#include "support/TestPaths.h"
#include "support/XlsxReader.h"

namespace testsupport {

// Reports of this test save into a folder of its own (TMPDIR) and open through a recording
// desktop.
class ReportFolder {
 public:
  ReportFolder() {
    const char* previous = std::getenv("TMPDIR");
    if (previous != nullptr) previous_ = previous;
    ::setenv("TMPDIR", folder_.Path().c_str(), 1);
    auto desktop = std::make_unique<platform::RecordingDesktopShell>();
    desktop_ = desktop.get();
    scope_ = std::make_unique<platform::ScopedDesktopShell>(std::move(desktop));
  }
  ~ReportFolder() {
    if (previous_) {
      ::setenv("TMPDIR", previous_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  ReportFolder(const ReportFolder&) = delete;
  ReportFolder& operator=(const ReportFolder&) = delete;

  const std::filesystem::path& Path() const { return folder_.Path(); }
  platform::RecordingDesktopShell& Desktop() { return *desktop_; }
  // Makes the temporary folder one that does not exist: no report can be saved.
  void MakeUnusable() { ::setenv("TMPDIR", (folder_.Path() / "missing").c_str(), 1); }

 private:
  TempDir folder_;
  std::optional<std::string> previous_;
  platform::RecordingDesktopShell* desktop_ = nullptr;
  std::unique_ptr<platform::ScopedDesktopShell> scope_;
};

// A saved workbook read back.
class SavedBook {
 public:
  explicit SavedBook(std::filesystem::path file) : file_(std::move(file)), sheets_(ReadCellsWithGdal(file_)) {}

  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  std::string SheetName(int index) const { return sheets_.at(static_cast<std::size_t>(index)).first; }
  // The text of a cell of sheet index (from 0); "" for an empty cell.
  std::string Cell(int index, int row, int col) const {
    const XlsxCells& cells = sheets_.at(static_cast<std::size_t>(index)).second;
    const auto it = cells.find({row, col});
    return it == cells.end() ? std::string() : it->second;
  }
  // The rows of a column holding exactly that text.
  std::vector<int> RowsOf(int index, int col, const std::string& text) const {
    std::vector<int> rows;
    for (const auto& [key, value] : sheets_.at(static_cast<std::size_t>(index)).second)
      if (key.second == col && value == text) rows.push_back(key.first);
    return rows;
  }
  XlsxSheetXml Xml(int index) const { return ReadSheetXml(file_, index + 1); }
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::vector<std::pair<std::string, XlsxCells>> sheets_;
};

// The run holding character position (from 1, in characters) of a rich cell.
inline XlsxRun RunAt(const XlsxSheetXml& xml, int row, int col, int position) {
  const auto it = xml.richTexts.find({row, col});
  if (it == xml.richTexts.end()) throw std::out_of_range("the cell has no character runs");
  int end = 0;
  for (const XlsxRun& run : it->second) {
    end += platform::Utf8Length(run.text);
    if (position <= end) return run;
  }
  throw std::out_of_range("the position lies beyond the cell's text");
}

}  // namespace testsupport
