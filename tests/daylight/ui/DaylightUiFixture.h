#pragma once
// What the tests of the daylight windows share: the box room with its room selected in its world,
// a tree window that counts the inspector refreshes, and clicks on the cells of item views.

#include <QAbstractItemView>
#include <QTest>

#include <string>

#include "daylight/BoxRoomFixture.h"
#include "daylight/KEOLib.h"
#include "daylight/RoomDaylight.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/selection/WorldSelection.h"

namespace daylightui {

class CountingGuide : public ISceneGuide {
 public:
  void FillGuide(TMirrorWnd*) override {}
  void ExpandGuide(TMirrorWnd*) override {}
  void FillVerts() override {}
  void FillEdges() override {}
  void ReAddValuseList() override { ++refreshes; }
  void DrawWorlds() override {}
  bool DXFPageActive() const override { return false; }
  TMirrorWnd* SenderWnd() const override { return nullptr; }
  void SetSenderWnd(TMirrorWnd*) override {}
  int Top() const override { return 0; }
  int Width() const override { return 300; }

  int refreshes = 0;
};

// A 3D view of the world that counts its repaints.
class CountingSceneView : public TMirrorWnd {
 public:
  bool IsSceneWindow() const override { return true; }
  void RepaintMirror() override { ++repaints; }
  void CloseMirror() override {}

  int repaints = 0;
};

// The box room, calculated, with its room the world's last selected object.
struct SelectedBoxRoom {
  SelectedBoxRoom() {
    FillRoomKategories();
    DoKEOCalc(*box.room);
    AddToSelection(World(), box.room, false, false);
  }
  TWorld& World() { return box.building.world; }

  daylighttest::BoxRoomModel box;
};

inline QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A left click on the cell of an item view, where a person would click.
inline void ClickCell(QAbstractItemView& view, int row, int col = 0) {
  const QModelIndex index = view.model()->index(row, col);
  view.scrollTo(index);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(index).center());
}

}  // namespace daylightui
