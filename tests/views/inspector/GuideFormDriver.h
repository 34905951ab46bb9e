#pragma once
// Drives the object tree window as a person does: clicks on the arrows of closed groups, the
// wheel, a click on a tree item's caption, and a picture of a window kept under HG_GRAB_DIR when
// that is set.

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWheelEvent>
#include <QSize>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Patience.h"
#include "views/inspector/GuideForm.h"

namespace inspectortest {

// The object tree window over a world as the program shows it beside a scene window: its tree
// guideWidth wide with the first column guideColWidth, the window of the size given, filled for
// the scene and shown; it returns once the window stands on the screen with the keyboard, as a
// person waits for it (a window manager places it first, and a pointer moved before then misses).
inline std::unique_ptr<TGuideForm> ShowGuideForm(TWorld& world, TMirrorWnd* scene, int guideWidth,
                                                 int guideColWidth, QSize size) {
  auto form = std::make_unique<TGuideForm>(nullptr, guideWidth, guideColWidth);
  form->resize(size);
  form->Model().CurWorld = &world;
  form->Model().FillGuide(scene);
  form->show();
  EXPECT_TRUE(testsupport::WaitUntilActive(form.get())) << "the object tree window is shown and active";
  return form;
}

// Turns the mouse wheel over the tree until the row is in sight, as a person scrolls to it (the
// row's parents must be open).
inline void WheelToItem(GuideTreeView& tree, const QModelIndex& item) {
  QWidget* viewport = tree.viewport();
  for (int turn = 0; turn < 500; ++turn) {
    // A row wider than the tree is shown cut: it is in sight when all its height is.
    const QRect rect = tree.visualRect(item);
    if (rect.isValid() && rect.top() >= 0 && rect.bottom() < viewport->height()) return;
    // A row above the viewport (or not laid out yet) is reached by turning the wheel up.
    const int notch = rect.isValid() && rect.top() >= 0 ? -120 : 120;
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  }
  ADD_FAILURE() << "the wheel does not bring the row " << item.data().toString().toStdString()
                << " into sight";
}

// Clicks on the arrow left of a row with children, which opens or closes it.
inline void ClickGuideArrow(GuideTreeView& tree, const QModelIndex& item) {
  WheelToItem(tree, item);
  const QRect rect = tree.visualRect(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(rect.left() - tree.indentation() / 2, rect.center().y()));
}

// Opens the closed parents of a row by clicks on their arrows, from the top down.
inline void OpenGuideParents(GuideTreeView& tree, const QModelIndex& item) {
  std::vector<QModelIndex> parents;
  for (QModelIndex parent = item.parent(); parent.isValid(); parent = parent.parent())
    parents.insert(parents.begin(), parent);
  for (const QModelIndex& parent : parents)
    if (!tree.isExpanded(parent)) {
      ClickGuideArrow(tree, parent);
      ASSERT_TRUE(tree.isExpanded(parent))
          << "a click on the arrow opens " << parent.data().toString().toStdString();
    }
}

// Clicks on the row's caption, right of the state and image icons, with or without modifiers: its
// parents are opened by their arrows and the tree is scrolled with the wheel first, as a person
// reaches the row.
inline void ClickGuideItem(GuideTreeView& tree, const QModelIndex& item,
                           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  ASSERT_TRUE(item.isValid());
  OpenGuideParents(tree, item);
  WheelToItem(tree, item);
  const QRect rect = tree.visualRect(item);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + 2 * 16 + 12, rect.center().y()));
}

// A person's double click on the row's caption: press and release, then the second press that
// makes it a double click, and its release.
inline void DoubleClickGuideItem(GuideTreeView& tree, const QModelIndex& item) {
  ASSERT_TRUE(item.isValid());
  OpenGuideParents(tree, item);
  WheelToItem(tree, item);
  const QRect rect = tree.visualRect(item);
  const QPoint at(rect.left() + 2 * 16 + 12, rect.center().y());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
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
