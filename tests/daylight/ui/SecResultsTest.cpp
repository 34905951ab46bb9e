// The ray sections table driven as a person would: its rows for the box room with facades in front,
// picking a facade part and a sky sector for every 3D view, and closing when a facade's building
// goes.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "daylight/RoomDaylight.h"
#include "daylight/RaySections.h"
#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/SecResults.h"
#include "support/WindowGrab.h"
#include "views/scene/SceneView.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "support/Patience.h"

namespace {

using daylightui::ClickCell;
using daylightui::Q;

// Fixture with two buildings in front of the box room, its rays calculated, and the table, two 3D
// views and one other view attached to the same World(). The order matters: buildings come before
// the rays that record them, and Open fills the table from those rays before showing it.
struct SectionsTable : ::testing::Test, daylightui::SelectedBoxRoom {
  SectionsTable() {
    near = bodytest::AddBuilding(World(), -60, -30, 64, -20.5, 0, 1.5);
    near->Name = "Склад";
    TBody* far = bodytest::AddBuilding(World(), -90, -90, 94, -60.5, 0, 4);
    far->Name = "Башня";
    World().ArrangeBodyBounds(far, true);
    // Runs after both buildings are in place, because the table's rows are made from these rays; a
    // building added later is not in them.
    GetRays(*box.room, 0.8);
    // Two views, so that a pick reaching only the first would be noticed. The reference to the
    // pointer lets the loop fill the array itself.
    for (auto*& scene : scenes) {
      scene = new TSceneViewForm;
      World().AddMirror(scene);
    }
    // A mirror that is not a TSceneViewForm stands in the same list, so a pick also has to cope
    // with a view of another type.
    World().AddMirror(&other);
    form = new TSecResultsForm(&World());
  }
  ~SectionsTable() override {
    // The table may have closed and been deleted during the test; the pointer is null then, and
    // deleting null does nothing.
    delete form.data();
    World().RemoveMirror(&other);
    for (TSceneViewForm* scene : scenes) {
      // Each view leaves the world's list before it is deleted, so the world is not left with a
      // pointer to a dead view.
      World().RemoveMirror(scene);
      delete scene;
    }
  }
  void Open() {
    form->FillGapRay(box.Rays());
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilShown(form));
  }
  QString Cell(int row, int col) const { return form->Grid->item(row, col)->text(); }

  TBody* near = nullptr;
  TSceneViewForm* scenes[2] = {};
  daylightui::CountingSceneView other;
  // Becomes null by itself when the form is destroyed, which is how the closing test sees that it
  // is gone.
  QPointer<TSecResultsForm> form;
};

TEST_F(SectionsTable, ListsTheFacadePartsThenTheSkySectorsWithoutAnEmptyRow) {
  Open();
  EXPECT_EQ(form->windowTitle(), Q("Сечения"));
  ASSERT_EQ(form->Grid->columnCount(), 15);
  const char* titles[] = {"Объект", "Beg", "End", "Right", "Left", "Up", "Down", "N1", "N2",
                          "LeftAng", "RightAng", "DownAng", "UpAng", "", ""};
  for (int c = 0; c < 15; ++c) EXPECT_EQ(form->Grid->horizontalHeaderItem(c)->text(), Q(titles[c])) << c;
  EXPECT_EQ(form->Grid->columnWidth(0), 111);
  EXPECT_EQ(form->Grid->columnWidth(5), 55);
  const std::vector<TRaySectionsTable::TRow> rows = TRaySectionsTable::Rows(box.Rays());
  ASSERT_EQ(form->Grid->rowCount(), static_cast<int>(rows.size()));
  EXPECT_EQ(Cell(0, 0), Q("Склад-1"));
  EXPECT_EQ(Cell(form->Grid->rowCount() - 1, 0), Q("Space-1"));
  for (int r = 0; r < form->Grid->rowCount(); ++r) EXPECT_FALSE(Cell(r, 0).isEmpty()) << r;
  testsupport::KeepGrab(*form, "SecResults");
}

TEST_F(SectionsTable, PickingAFacadePartAndThenTheSkyReachesEveryThreeDView) {
  Open();
  // The row is searched for by name, as the nearer building's parts come first and their number is
  // not assumed. If the name is missing, farRow ends equal to rowCount and the assertion stops the
  // test.
  int farRow = 0;
  while (farRow < form->Grid->rowCount() && Cell(farRow, 0) != Q("Башня-1")) ++farRow;
  ASSERT_LT(farRow, form->Grid->rowCount());
  // Column 3 here and column 0 below: the pick depends on the row, not on the cell clicked.
  ClickCell(*form->Grid, farRow, 3);
  EXPECT_EQ(form->GapRays.BodyIDX, 1);
  EXPECT_EQ(form->GapRays.SecIDX, 0);
  EXPECT_EQ(form->GapRays.SpaceIDX, -1);
  for (TSceneViewForm* scene : scenes) {
    EXPECT_EQ(scene->SelectedGapRay.BodyIDX, 1);
    EXPECT_EQ(scene->SelectedGapRay.Gap, box.window);
  }
  // 4 is neither the 0 left by the facade pick nor the -1 of an index that is not chosen, so any
  // write to SecIDX by the sky pick would show.
  form->GapRays.SecIDX = 4;
  ClickCell(*form->Grid, form->Grid->rowCount() - 1, 0);
  EXPECT_EQ(form->GapRays.SpaceIDX, 0);
  EXPECT_EQ(form->GapRays.BodyIDX, -1);
  EXPECT_EQ(form->GapRays.SecIDX, 4) << "kept";
  for (TSceneViewForm* scene : scenes) {
    EXPECT_EQ(scene->SelectedGapRay.SpaceIDX, 0);
    EXPECT_EQ(scene->SelectedGapRay.BodyIDX, -1);
  }
}

TEST_F(SectionsTable, AClickOnATableWithoutRowsDoesNothing) {
  form->FillGapRay(TGapRays{});
  form->show();
  ASSERT_EQ(form->Grid->rowCount(), 0);
  // A planted index that must survive both the mouse click and the direct call of the slot;
  // passing on an empty choice would overwrite it.
  scenes[0]->SelectedGapRay.BodyIDX = 7;
  QTest::mouseClick(form->Grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  form->GridClick();
  EXPECT_EQ(scenes[0]->SelectedGapRay.BodyIDX, 7);
}

TEST_F(SectionsTable, TheTableClosesWhenAFacadesBuildingGoes) {
  Open();
  TBody* behind = bodytest::AddBuilding(World(), 0, 40, 10, 50, 0, 3);
  World().ForgetObjects({behind});  // a building the record does not name: the table stays
  // deleteLater takes effect only when its event is delivered, and no event loop runs here.
  // Delivering it by hand makes the check that the table stays meaningful, since a pending
  // deletion would otherwise go unseen.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(form.isNull());
  World().ForgetObjects({near});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
