#pragma once
// Drives a window's inspector widget as a person does: finds a line by its caption, reads what
// its value cell shows, clicks into a cell and types a value followed by Enter, opens a
// drop-down's list by its arrow or its keys and clicks an entry of it.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "views/kit/ProxyProperties.h"

#include "views/kit/ValueListEditor.h"

namespace inspectortest {

// The line whose caption is key, -1 when none is shown.
inline int InspectorLine(const ValueListEditor& editor, const std::string& key) {
  for (int row = 0; row < editor.RowCount(); ++row)
    if (editor.CellText(0, row) == key) return row;
  return -1;
}

// The text the value cell of that line shows; empty when no line shows that caption.
inline QString InspectorValue(const ValueListEditor& editor, const std::string& key) {
  const QTableWidgetItem* cell = editor.item(InspectorLine(editor, key), 1);
  return cell != nullptr ? cell->text() : QString();
}

// A click at a point of the grid lands on what is shown there: the in-place editor where it covers
// the cell, else the grid.
inline void ClickGridAt(ValueListEditor& editor, QPoint at) {
  QWidget* area = editor.viewport();
  QWidget* target = area->childAt(at);
  if (target == nullptr) target = area;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(area, at));
}

// The captions of the drop-down rows the sheet shows that a person can open (two entries or
// more to choose from), top to bottom, each once (a caption several groups hold, such as
// «Материал отделки», is found by its first line).
inline std::vector<std::string> DropDownRows(const TProxyProperties& engine, const ValueListEditor& sheet) {
  std::vector<std::string> captions;
  for (int line = 0; line < sheet.RowCount(); ++line) {
    const std::string caption = sheet.CellText(0, line);
    if (std::find(captions.begin(), captions.end(), caption) != captions.end()) continue;
    for (const auto& row : engine.ProxyItems) {
      const bool dropDown = row->Kind == ppkDropDownList || row->Kind == ppkDropDown;
      if (dropDown && row->Key == caption && !row->Locked && row->PickList.size() > 1) {
        captions.push_back(caption);
        break;
      }
    }
  }
  return captions;
}

// Turns the wheel over the sheet until the whole line is in sight, as a person scrolls to a row.
inline void WheelLineIntoSight(ValueListEditor& sheet, int line) {
  QWidget* area = sheet.viewport();
  const auto rect = [&] { return sheet.visualRect(sheet.model()->index(line, 0)); };
  for (int turns = 0; turns < sheet.RowCount() && (rect().top() < 0 || rect().bottom() >= area->height()); ++turns) {
    const QPoint at = area->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(area->mapToGlobal(at)), {}, QPoint(0, rect().top() < 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
  }
}

// Brings the line of that caption into sight; false when the sheet shows none.
inline bool LineInSight(ValueListEditor& sheet, const std::string& caption) {
  const int line = InspectorLine(sheet, caption);
  if (line >= 0) WheelLineIntoSight(sheet, line);
  return line >= 0;
}

// Opens every closed group of the sheet by a click on its caption, as a person looks for rows.
inline void OpenEveryGroup(const TProxyProperties& engine, ValueListEditor& sheet) {
  for (int line = 0; line < sheet.RowCount(); ++line) {
    const std::string caption = sheet.CellText(0, line);
    const bool closed = std::any_of(engine.ProxyItems.begin(), engine.ProxyItems.end(), [&](const auto& row) {
      return IsGroupKind(row->Kind) && !row->Expanded && row->Key == caption;
    });
    if (!closed) continue;
    WheelLineIntoSight(sheet, line);
    const QRect rect = sheet.visualRect(sheet.model()->index(line, 0));
    ClickGridAt(sheet, QPoint(rect.left() + 20, rect.center().y()));
  }
}

// A click offset pixels right of the cell's left edge (col 0 the caption, 1 the value).
inline void ClickInspectorCell(ValueListEditor& editor, const std::string& key, int col, int offset) {
  const int row = InspectorLine(editor, key);
  ASSERT_GE(row, 0) << key;
  const QRect rect = editor.visualRect(editor.model()->index(row, col));
  ClickGridAt(editor, QPoint(rect.left() + offset, rect.center().y()));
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
  ClickGridAt(editor, QPoint(TProxyProperties::IconLeft(rect.left() + rect.width(), count, index) + kIconWidth / 2,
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

// True once the drop-down's list shows on the screen (on a window system: its window is mapped).
inline bool ListShows(const QAbstractItemView* list) {
  if (list == nullptr || !list->isVisible()) return false;
  const QWindow* window = list->window()->windowHandle();
  return window != nullptr && window->isExposed();
}

// The drop-down open in the value cell of that line after a click into it, null when the line has
// none.
inline QComboBox* ClickIntoDropDown(ValueListEditor& editor, const std::string& key) {
  ClickInspectorCell(editor, key, 1, 30);
  return qobject_cast<QComboBox*>(editor.InPlaceEditor());
}

// Waits for the list of the box to show; null when it does not within the bound.
inline QAbstractItemView* ShownList(QComboBox* box) {
  QPointer<QComboBox> alive(box);
  const bool shown = testsupport::WaitUntil([&] { return alive != nullptr && ListShows(alive->view()); });
  return shown ? alive->view() : nullptr;
}

// Clicks into the value of that line, then on the arrow of its drop-down; the list once it shows,
// null when none shows.
inline QAbstractItemView* OpenDropDownByArrow(ValueListEditor& editor, const std::string& key) {
  QComboBox* box = ClickIntoDropDown(editor, key);
  if (box == nullptr) return nullptr;
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
  return ShownList(box);
}

// A key pressed where the keyboard's focus is: a pop-up's widget, else the focus window's.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Clicks into the value of that line, then presses a key there (F4, Alt+Down) once the box has the
// keyboard (the window manager gives it back to the window a list closed over); the list once it
// shows, null when none shows.
inline QAbstractItemView* OpenDropDownByKey(ValueListEditor& editor, const std::string& key, Qt::Key pressed,
                                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QComboBox* box = ClickIntoDropDown(editor, key);
  if (box == nullptr) return nullptr;
  QPointer<QComboBox> alive(box);
  const bool typing = testsupport::WaitUntil(
      [&] {
        return alive != nullptr && QGuiApplication::focusWindow() == editor.window()->windowHandle() &&
               (QApplication::focusWidget() == alive || alive->isAncestorOf(QApplication::focusWidget()));
      });
  if (!typing) {
    ADD_FAILURE() << "the box of " << key << " does not get the keyboard";
    return nullptr;
  }
  PressKey(pressed, modifiers);
  return ShownList(box);
}

// The first entry of the list whose text contains the words; invalid when none does.
inline QModelIndex ListEntry(const QAbstractItemView& list, const QString& words) {
  const QModelIndexList found =
      list.model()->match(list.model()->index(0, 0), Qt::DisplayRole, words, 1, Qt::MatchContains);
  return found.isEmpty() ? QModelIndex() : found.front();
}

// Moves the mouse onto the entry (turning the wheel over the list while the entry is out of
// sight), waits until the list marks it, and clicks it until the list closes on it, as a person
// clicks again when a list took no click. True when the list closed.
inline bool ClickListEntry(QAbstractItemView* list, const QString& words) {
  QPointer<QAbstractItemView> alive(list);
  const QModelIndex entry = ListEntry(*list, words);
  if (!entry.isValid()) {
    ADD_FAILURE() << "no entry of the list holds " << words.toStdString();
    return false;
  }
  QWidget* area = list->viewport();
  // An entry wider than the list is shown cut: it is in sight when all its height is.
  const auto inSight = [&] {
    const QRect rect = list->visualRect(entry);
    return rect.top() >= 0 && rect.bottom() < area->height();
  };
  for (int turns = 0; !inSight() && turns < list->model()->rowCount(); ++turns) {
    const QPoint at = area->rect().center();
    const int step = list->visualRect(entry).top() > at.y() ? -120 : 120;
    QWheelEvent wheel(QPointF(at), QPointF(area->mapToGlobal(at)), {}, QPoint(0, step), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
  }
  if (!inSight()) {
    ADD_FAILURE() << words.toStdString() << " cannot be brought into sight";
    return false;
  }
  const QRect rect = list->visualRect(entry);
  const QPoint at((std::max(rect.left(), 0) + std::min(rect.right(), area->width() - 1)) / 2, rect.center().y());
  // Two steps, so that the pointer moves even when it stood there already.
  QTest::mouseMove(area, at - QPoint(3, 0));
  QTest::mouseMove(area, at);
  if (!testsupport::WaitUntil([&] { return alive == nullptr || alive->currentIndex() == entry; })) {
    ADD_FAILURE() << "the list does not mark " << words.toStdString() << " under the mouse";
    return false;
  }
  QElapsedTimer sinceClick;
  return testsupport::WaitUntil(
      [&] {
        if (alive == nullptr || !alive->isVisible()) return true;
        if (!sinceClick.isValid() || sinceClick.elapsed() > 100) {
          QTest::mouseClick(area, Qt::LeftButton, {}, at);
          sinceClick.start();
        }
        return alive == nullptr || !alive->isVisible();
      });
}

// Opens the drop-down of that line by its arrow and clicks the entry holding the words; true when
// the list opened and closed on it.
inline bool ChooseInDropDown(ValueListEditor& editor, const std::string& key, const QString& words) {
  QAbstractItemView* list = OpenDropDownByArrow(editor, key);
  if (list == nullptr) {
    ADD_FAILURE() << "the list of " << key << " does not show";
    return false;
  }
  return ClickListEntry(list, words);
}

}  // namespace inspectortest
