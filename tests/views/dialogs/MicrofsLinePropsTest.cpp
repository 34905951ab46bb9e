// The facade point line dialog: values kept by the line, "OK" with one line or a series of lines at
// a step, "Cancel".
#include "views/dialogs/MicrofsLineProps.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "noise/model/MicrofsGrid.h"
#include "noise/model/SoundCommander.h"
#include "views/dialogs/MicrofsLineOps.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Wall.h"

namespace {

// The result holds only the lines added after the first. With shift 2, count 5, step 3 and width
// 10 the candidates are 5, 8, 11 and 14, and 11 and 14 fall off. In the last case 1 + 2 × 4.5 = 10
// lands exactly on the far edge and is dropped too, so a line has to stay strictly inside the
// width. A count of 1 or a step that is not positive gives an empty list.
TEST(FurtherLineShifts, StayOnTheFacade) {
  const struct {
    double shift;
    int count;
    double step, width;
    std::vector<double> expected;
  } cases[] = {{2, 5, 3, 10, {5, 8}}, {2, 1, 3, 10, {}}, {2, 5, 0, 10, {}}, {2, 3, -1, 10, {}}, {1, 3, 4.5, 10, {5.5}}};
  for (const auto& c : cases) EXPECT_EQ(FurtherLineShifts(c.shift, c.count, c.step, c.width), c.expected) << c.shift;
}

// Members are destroyed in reverse order, so the form goes before the line and the world whose raw
// pointers it is given. Keep the form declared last.
class MicrofsLinePropsTest : public ::testing::Test {
 protected:
  MicrofsLinePropsTest() {
    // A building 10 m along its first facade, 15 m high.
    body = bodytest::AddBuilding(world, 0, 0, 10, 20, 0, 15);
    line = std::make_unique<TMicrofsLine>(body->Walls.at(0).get(), 2);
    line->SetFloorHeight(3);
    line->SetFloorCount(4);
  }
  std::size_t Points() const { return world.SoundCommander->Microfs.size(); }

  TWorld world;
  TBody* body = nullptr;
  std::unique_ptr<TMicrofsLine> line;
  TMicrofsLinePropsForm form;
};

TEST_F(MicrofsLinePropsTest, ShowsTheLineAndAValueTheFacadeRefusesComesBack) {
  ASSERT_DOUBLE_EQ(line->FacadeWidth(), 10);
  form.SetMicLine(line.get(), &world);
  EXPECT_EQ(form.windowTitle(), "Параметры расчётных точек");
  EXPECT_EQ(form.LeftShiftEdit->text(), "2");
  EXPECT_EQ(form.FloorsCountSpinEdit->value(), 4);
  EXPECT_EQ(form.FloorHeightEdit->text(), "3");
  // A shift has to lie strictly between 0 and the facade's 10 m, so both ends are refused as well.
  // The signal is emitted by hand because setText alone does not emit editingFinished.
  for (const char* refused : {"0", "-1", "10", "12"}) {
    form.LeftShiftEdit->setText(refused);
    emit form.LeftShiftEdit->editingFinished();
    EXPECT_EQ(form.LeftShiftEdit->text(), "2") << refused;
  }
  form.LeftShiftEdit->setText("3,25");
  emit form.LeftShiftEdit->editingFinished();
  EXPECT_DOUBLE_EQ(line->LeftShift(), 3.25);
  EXPECT_EQ(form.LeftShiftEdit->text(), "3.25");
  // Forty floors of 3 m need far more than the building's 15 m, while the four floors set before
  // do fit.
  form.FloorsCountSpinEdit->setValue(40);
  EXPECT_EQ(form.FloorsCountSpinEdit->value(), 4) << "forty floors do not fit";
}

TEST_F(MicrofsLinePropsTest, TypedWithACommaAndAcceptedWithEnterTheLineMakesItsPoints) {
  form.SetMicLine(line.get(), &world);
  // exec() blocks in its own event loop, so the input is queued first and runs once that loop
  // starts.
  QTimer::singleShot(0, &form, [&] {
    form.LeftShiftEdit->setFocus();
    form.LeftShiftEdit->selectAll();
    QTest::keyClicks(form.LeftShiftEdit, "2,5");
    QTest::keyClick(form.LeftShiftEdit, Qt::Key_Return);
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(line->LeftShift(), 2.5);
  EXPECT_EQ(Points(), 4u);
  EXPECT_EQ(form.MicLine(), nullptr);
}

TEST_F(MicrofsLinePropsTest, ASeriesMakesTheLinesThatFitOnTheFacade) {
  int refreshed = 0;
  form.RefreshGuide = [&] { ++refreshed; };
  form.SetMicLine(line.get(), &world);
  QTimer::singleShot(0, &form, [&] {
    // The click aims near the left end, where the radio button's indicator is, because the middle
    // of a wide button may lie beyond its caption and not count as a hit.
    QTest::mouseClick(form.SeveralLines, Qt::LeftButton, {}, QPoint(6, form.SeveralLines->height() / 2));
    form.LinesCountEdit->setValue(5);
    form.StepEdit->setText("3");
    QTest::mouseClick(form.OKBtn, Qt::LeftButton);
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  // Lines at 2, 5 and 8 m; 11 and 14 m are off the facade.
  EXPECT_EQ(Points(), 3u * 4u);
  EXPECT_EQ(refreshed, 1);
}

TEST_F(MicrofsLinePropsTest, CancelHandsTheLineBackAndMakesNoPoint) {
  TMicrofsLine* removed = nullptr;
  // The callback only records the pointer. The fixture's unique_ptr still owns the line, so a
  // callback that deleted it here would free it twice.
  form.RemoveLine = [&](TMicrofsLine* l) { removed = l; };
  form.SetMicLine(line.get(), &world);
  QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_EQ(removed, line.get());
  EXPECT_EQ(Points(), 0u);
}

}  // namespace
