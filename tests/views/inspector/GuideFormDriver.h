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

// Clicks on the row's caption, right of the state and image icons, with or without modifiers.
inline void ClickGuideItem(GuideTreeView& tree, const QModelIndex& item,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  tree.scrollTo(item);
  const QRect rect = tree.visualRect(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
}

// Clicks on the caption of the first node so captioned (a failed test when none is).
inline void ClickGuideNode(TGuideForm& form, const std::string& caption) {
  QModelIndex item;
  std::string captions;
  for (TGuideNode* node : form.Model().AllNodes()) {
    if (!item.isValid() && node->Caption == caption) item = form.TreeView1()->IndexOf(node);
    captions += "«" + node->Caption + "» ";
  }
  ASSERT_TRUE(item.isValid()) << caption << " among " << captions;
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
