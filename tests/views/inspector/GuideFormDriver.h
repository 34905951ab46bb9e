#pragma once
// Drives the object tree window as a person does: a click on a tree item's caption, and a picture
// of a window kept under HG_GRAB_DIR when that is set.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "views/inspector/GuideForm.h"

namespace inspectortest {

// Clicks on the item's caption, right of the state and image icons, with or without modifiers.
inline void ClickGuideItem(GuideTreeView& tree, QTreeWidgetItem* item,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  tree.scrollToItem(item);
  const QRect rect = tree.visualItemRect(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
}

// Clicks on the caption of the first node so captioned (a failed test when none is).
inline void ClickGuideNode(TGuideForm& form, const std::string& caption) {
  QTreeWidgetItem* item = nullptr;
  std::string captions;
  for (TGuideNode* node : form.Model().AllNodes()) {
    if (item == nullptr && node->Caption == caption) item = form.TreeView1()->ItemOf(node);
    captions += "«" + node->Caption + "» ";
  }
  ASSERT_NE(item, nullptr) << caption << " among " << captions;
  ClickGuideItem(*form.TreeView1(), item);
}

// The first grab lays the window out; the picture is taken once the events after it have run.
inline void GrabToDir(QWidget& widget, const QString& name) {
  const char* dir = std::getenv("HG_GRAB_DIR");
  if (dir == nullptr) return;
  widget.grab();
  QApplication::processEvents();
  widget.grab().save(QString::fromUtf8(dir) + "/" + name);
}

}  // namespace inspectortest
