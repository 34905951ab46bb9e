#pragma once
// A sheet engine over the fake editor, with a tree host whose refill is logged, and the edits a
// person makes: typing a value and Enter, opening a group, the ellipsis button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/GuideHost.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"

namespace factorsheets {

class RefillHost : public IGuideHost {
 public:
  explicit RefillHost(inspectortest::Log& log) : refill(log, "ReFillGuide"), other(log, "other") {}
  void DrawWorlds() override { ++drawWorlds; }
  IProxyAction* ReFillGuide() override { return &refill; }
  IProxyAction* RepaintBody() override { return &other; }
  IProxyAction* SelectIsolation() override { return &other; }
  IProxyAction* SelectAbsorption() override { return &other; }
  int drawWorlds = 0;
  inspectortest::FakeAction refill, other;
};

class SheetFixture : public ::testing::Test {
 protected:
  SheetFixture() : editor(log), host(log) {
    services = std::make_unique<inspectortest::InspectorServices>(log);
    editor.Attach(engine);
    engine.GuideHost = &host;
  }
  void Edit(const std::string& key, const std::string& text) { inspectortest::TypeAndEnter(editor, engine, key, text); }
  void Expand(const std::string& key) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key;
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(0, 5), editor.CellY(row));
  }
  // A click on the check box of a row.
  void Toggle(const std::string& key) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key << " is not shown";
    engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 5), editor.CellY(row));
  }
  // A click on the caption icon of a row (its first one).
  void ClickCaptionIcon(const std::string& key, int count) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key << " is not shown";
    const TCellRect rect = editor.CellRect(0, row);
    engine.MouseDown(TMouseButton::Left, {}, TProxyProperties::IconLeft(rect.Right, count, 0) + 4, editor.CellY(row));
  }
  void ClickEllipsis(const std::string& key) {
    const int row = editor.LineOf(key);
    ASSERT_GE(row, 0) << key;
    editor.SetRow(row);
    engine.EditButtonClick();
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const TEditorLine& line : editor.Lines) out.push_back(line.Key);
    return out;
  }
  bool ReadOnly(const std::string& key) const { return editor.Lines.at(static_cast<std::size_t>(editor.LineOf(key))).ReadOnly; }
  long Logged(const std::string& what) const { return std::count(log.begin(), log.end(), what); }

  inspectortest::Log log;
  inspectortest::FakeEditor editor;
  RefillHost host;
  TProxyProperties engine;
  std::unique_ptr<inspectortest::InspectorServices> services;
};

}  // namespace factorsheets
