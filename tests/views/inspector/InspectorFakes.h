#pragma once
// Fakes that drive the inspector engine without a window: an editor that keeps its lines and a
// simple grid geometry, a colour dialog with scripted answers, actions and a main window that
// write what happens into one shared log, and the edit a person makes on a line.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MainWindowServices.h"
#include "platform/ShellServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/kit/ProxyProperties.h"

namespace inspectortest {

using Log = std::vector<std::string>;

class FakeColorDialog : public IColorDialog {
 public:
  FakeColorDialog(Log& log, std::deque<std::optional<TColor>>& answers) : log_(log), answers_(answers) {}
  bool Execute(TColor& color) override {
    log_.push_back("colour-dialog:" + std::to_string(color));
    if (answers_.empty() || !answers_.front()) {
      if (!answers_.empty()) answers_.pop_front();
      return false;
    }
    color = *answers_.front();
    answers_.pop_front();
    return true;
  }

 private:
  Log& log_;
  std::deque<std::optional<TColor>>& answers_;
};

// Rows are RowHeight pixels high from the top row on; the caption column starts at x 0.
class FakeEditor : public IValueListEditor {
 public:
  static constexpr int kRowHeight = 18;

  explicit FakeEditor(Log& log) : log_(log) {}

  void Attach(TProxyProperties& engine) {
    engine_ = &engine;
    engine.SetEditor(this);
  }

  std::vector<TEditorLine> Lines;
  int VisibleRows = 100;
  int Widths[2] = {100, 200};
  std::deque<std::optional<TColor>> ColourAnswers;
  std::map<int, int> RowHeights;
  // What the last fill asked of the caption column.
  int CaptionsNeed = 0;

  void ClearLines() override {
    log_.push_back("refill");
    Lines.clear();
    row_ = 0;
    top_ = 0;
  }
  int AppendLine(const TEditorLine& line) override {
    Lines.push_back(line);
    return static_cast<int>(Lines.size()) - 1;
  }
  int RowCount() const override { return static_cast<int>(Lines.size()); }
  std::string CellText(int col, int row) const override {
    if (row < 0 || row >= RowCount()) return {};
    if (col == 1 && typed_ && typed_->first == row) return typed_->second;
    return col == 0 ? Lines[row].Key : Lines[row].Value;
  }
  void SetValueText(int row, const std::string& text) override {
    log_.push_back("line:" + text);
    Lines.at(row).Value = text;
  }
  int Row() const override { return row_; }
  void SetRow(int row) override { row_ = row; }
  int Col() const override { return 1; }
  int TopRow() const override { return top_; }
  void SetTopRow(int row) override { top_ = row; }
  int VisibleRowCount() const override { return VisibleRows; }
  int ColWidth(int col) const override { return Widths[col]; }
  void SetColWidth(int col, int width) override { Widths[col] = width; }
  // The client width; by default the two columns and the grid lines just fill it.
  int ClientWidthPx = 0;
  int ClientWidth() const override { return ClientWidthPx > 0 ? ClientWidthPx : Widths[0] + Widths[1] + 4; }
  int DefaultRowHeight() const override { return kRowHeight; }
  void SetRowHeight(int row, int height) override { RowHeights[row] = height; }
  std::optional<TGridCell> CellAt(int x, int y) const override {
    const int row = top_ + y / kRowHeight;
    if (x < 0 || y < 0 || x >= Widths[0] + Widths[1] || row >= RowCount()) return std::nullopt;
    return TGridCell{x < Widths[0] ? 0 : 1, row};
  }
  TCellRect CellRect(int col, int row) const override {
    const int top = (row - top_) * kRowHeight;
    const int left = col == 0 ? 0 : Widths[0];
    return {left, top, left + Widths[col], top + kRowHeight};
  }
  int TextWidth(const std::string& text) const override { return static_cast<int>(text.size()) * 7; }
  int CaptionWidth(const std::string& text) const override { return static_cast<int>(text.size()) * 8; }
  void FitCaptionColumn(int width) override { CaptionsNeed = width; }
  void SetCursor(TEditorCursor cursor) override { cursor_ = cursor; }
  TEditorCursor Cursor() const override { return cursor_; }
  void ShowHint(const std::string& text, int, int) override { hint_ = text; }
  void CancelHint() override { hint_.clear(); }
  const std::string& Hint() const { return hint_; }
  void Invalidate() override { log_.push_back("invalidate"); }
  // How many times the engine left the current row without its editor.
  int Holds = 0;
  void HoldEditor() override { ++Holds; }
  void RaiseValidate(int col, int row, const std::string& key, const std::string& value) override {
    typed_.reset();
    if (engine_ != nullptr) engine_->OnValidate(col, row, key, value);
  }
  std::unique_ptr<IColorDialog> CreateColorDialog() override {
    return std::make_unique<FakeColorDialog>(log_, ColourAnswers);
  }

  // The person types into the value cell of a row without leaving it.
  void Type(int row, const std::string& text) {
    row_ = row;
    typed_ = std::make_pair(row, text);
  }
  // The row whose caption is key, or -1.
  int LineOf(const std::string& key) const {
    for (int i = 0; i < RowCount(); ++i)
      if (Lines[i].Key == key) return i;
    return -1;
  }
  std::string ValueOf(const std::string& key) const {
    const int row = LineOf(key);
    return row < 0 ? std::string("<hidden>") : Lines[row].Value;
  }
  // The point in the middle of a cell, or at an x offset from its left edge.
  int CellX(int col, int offset) const { return (col == 0 ? 0 : Widths[0]) + offset; }
  int CellY(int row) const { return (row - top_) * kRowHeight + kRowHeight / 2; }

 private:
  Log& log_;
  TProxyProperties* engine_ = nullptr;
  int row_ = 0;
  int top_ = 0;
  std::optional<std::pair<int, std::string>> typed_;
  TEditorCursor cursor_ = TEditorCursor::Default;
  std::string hint_;
};

class FakeAction : public IProxyAction {
 public:
  FakeAction(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::string Caption() const override { return name_; }
  std::string Hint() const override { return "hint " + name_; }
  int ImageIndex() const override { return 0; }
  bool Enabled() const override { return enabled; }
  void Execute(TProxyProperties& sender) override {
    log_.push_back("action:" + name_);
    lastSender = &sender;
    if (onExecute) onExecute();
  }
  bool enabled = true;
  TProxyProperties* lastSender = nullptr;
  std::function<void()> onExecute;

 private:
  Log& log_;
  std::string name_;
};

// Logs the project-modified notice among the other events.
class SpyMainWindow : public platform::RecordingMainWindow {
 public:
  explicit SpyMainWindow(Log& log) : log_(log) {}
  void MarkActiveWorldUnsaved() override {
    log_.push_back("notice");
    platform::RecordingMainWindow::MarkActiveWorldUnsaved();
  }
  void ExecuteAction(const std::string& name, const std::function<void()>& refillSheet) override {
    log_.push_back("command:" + name);
    platform::RecordingMainWindow::ExecuteAction(name, refillSheet);
  }

 private:
  Log& log_;
};

// The spy main window and scripted messages, installed for as long as this lives.
class InspectorServices {
 public:
  explicit InspectorServices(Log& log) {
    auto spy = std::make_unique<SpyMainWindow>(log);
    MainWindow = spy.get();
    mainWindow_ = std::make_unique<platform::ScopedMainWindowServices>(std::move(spy));
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    Messages = ui.get();
    userInteraction_ = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
  }
  SpyMainWindow* MainWindow = nullptr;
  platform::ScriptedUserInteraction* Messages = nullptr;

 private:
  std::unique_ptr<platform::ScopedMainWindowServices> mainWindow_;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction_;
};

// The person types text as the value of the line with that caption and presses Enter.
inline void TypeAndEnter(FakeEditor& editor, TProxyProperties& engine, const std::string& key, const std::string& text) {
  const int row = editor.LineOf(key);
  ASSERT_GE(row, 0) << key << " is not shown";
  editor.Type(row, text);
  int enter = kKeyEnter;
  engine.OnKeyDown(enter, {});
}

// A shell whose colour schemes are count schemes named "Схема 0", "Схема 1", ...
inline std::unique_ptr<platform::FakeShellServices> ShellWithNamedSchemes(int count) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  for (int i = 0; i < count; ++i) {
    platform::TColorSheme scheme;
    scheme.ColorShemeName = "Схема " + std::to_string(i);
    shell->Schemes().push_back(scheme);
  }
  return shell;
}

}  // namespace inspectortest
