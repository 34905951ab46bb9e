#pragma once
// Drives a window's inspector widget as a person does: finds a line by its caption, reads what
// its value cell shows, clicks into a cell and types a value followed by Enter.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>

#include "views/inspector/ValueListEditor.h"

namespace inspectortest {

// The line whose caption is key, -1 when none is shown.
inline int InspectorLine(const ValueListEditor& editor, const std::string& key) {
  for (int row = 0; row < editor.RowCount(); ++row)
    if (editor.CellText(0, row) == key) return row;
  return -1;
}

// The text the value cell of that line shows.
inline QString InspectorValue(const ValueListEditor& editor, const std::string& key) {
  return editor.item(InspectorLine(editor, key), 1)->text();
}

// A click offset pixels right of the cell's left edge (col 0 the caption, 1 the value).
inline void ClickInspectorCell(ValueListEditor& editor, const std::string& key, int col, int offset) {
  const int row = InspectorLine(editor, key);
  ASSERT_GE(row, 0) << key;
  const QRect rect = editor.visualRect(editor.model()->index(row, col));
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + offset, rect.center().y()));
}

// Clicks into the value, replaces the text typed there and presses Enter.
inline void TypeIntoInspector(ValueListEditor& editor, const std::string& key, const QString& text) {
  ClickInspectorCell(editor, key, 1, 30);
  auto* line = qobject_cast<QLineEdit*>(editor.InPlaceEditor());
  ASSERT_NE(line, nullptr) << key;
  line->selectAll();
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

}  // namespace inspectortest
