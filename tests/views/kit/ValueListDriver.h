#pragma once
// Drives a window's inspector widget as a person does: finds a line by its caption, reads what
// its value cell shows, clicks into a cell and types a value followed by Enter.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <string>

#include "views/kit/ProxyProperties.h"

#include "views/kit/ValueListEditor.h"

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

// Types the text key by key; a letter without a key of its own in the test keyboard (Cyrillic) comes
// as the key press of a layout that has it.
inline void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128)
      QTest::keyClicks(widget, QString(c));
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Clicks into the value, replaces the text typed there and presses Enter.
inline void TypeIntoInspector(ValueListEditor& editor, const std::string& key, const QString& text) {
  ClickInspectorCell(editor, key, 1, 30);
  auto* line = qobject_cast<QLineEdit*>(editor.InPlaceEditor());
  ASSERT_NE(line, nullptr) << key;
  line->selectAll();
  TypeKeys(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

// The mouse moved to a point of the inspector, as a person moves it there; the hint it shows then.
inline QString HoverInspectorAt(ValueListEditor& editor, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), editor.viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &move);
  return editor.HintText();
}

// The mouse over icon `index` of the `count` icons of that line's cell; the hint shown then.
inline QString HoverInspectorIcon(ValueListEditor& editor, const std::string& key, int col, int index, int count) {
  const int row = InspectorLine(editor, key);
  EXPECT_GE(row, 0) << key;
  if (row < 0) return {};
  const QRect rect = editor.visualRect(editor.model()->index(row, col));
  return HoverInspectorAt(
      editor, QPoint(TProxyProperties::IconLeft(rect.left() + rect.width(), count, index) + kIconWidth / 2,
                     rect.center().y()));
}

// A click on icon `index` of the `count` icons of that line's cell.
inline void ClickInspectorIcon(ValueListEditor& editor, const std::string& key, int col, int index, int count) {
  const int row = InspectorLine(editor, key);
  EXPECT_GE(row, 0) << key;
  if (row < 0) return;
  const QRect rect = editor.visualRect(editor.model()->index(row, col));
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                    QPoint(TProxyProperties::IconLeft(rect.left() + rect.width(), count, index) + kIconWidth / 2,
                           rect.center().y()));
}

// The mouse offset pixels right of the left edge of that line's cell; the hint shown then.
inline QString HoverInspectorCell(ValueListEditor& editor, const std::string& key, int col, int offset) {
  const int row = InspectorLine(editor, key);
  EXPECT_GE(row, 0) << key;
  if (row < 0) return {};
  const QRect rect = editor.visualRect(editor.model()->index(row, col));
  return HoverInspectorAt(editor, QPoint(rect.left() + offset, rect.center().y()));
}

}  // namespace inspectortest
