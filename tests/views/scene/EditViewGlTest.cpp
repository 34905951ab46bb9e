// The floor-plan editor drawn by its own context on a real display: the room under the cursor
// and the current room are filled in their colours, the others only outlined; the printed page
// is drawn over the printer's whole printable area; a click on the real surface picks a room.

#include "views/scene/EditView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/scene/PlanWindowTestSupport.h"
#include "views/scene/SceneViewTestSupport.h"
#include "views/scene/WindowDlg.h"
#include "world/bodies/InteriorFixtures.h"
#include "support/Patience.h"

using interiortest::AddPlainFloor;
using interiortest::AddRoom;
using interiortest::BuildingWorld;
using interiortest::Rect;

namespace {

class EditorOnScreen : public ::testing::Test {
 protected:
  EditorOnScreen() : shell(nullptr, &guide) {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    floor = AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    hovered = AddRoom(*floor, Rect(0, 0, 6, 10), "под курсором");
    current = AddRoom(*floor, Rect(6, 0, 12, 10), "текущая");
    AddRoom(*floor, Rect(12, 0, 20, 10), "другая");
    building.world.AddMirror(&editor);
    editor.resize(600, 420);
    editor.show();
    EXPECT_TRUE(testsupport::WaitUntilShown(&editor));
    editor.SetCurWorld(&building.world, building.body, floor);
  }
  ~EditorOnScreen() override { building.world.RemoveMirror(&editor); }

  QPoint Pixel(double x, double y) const { return plantest::Pixel(editor, x, y); }
  // The mouse moved over the surface, the move handled when this returns (QTest::mouseMove moves
  // the desktop's pointer, whose event comes back only later).
  void MoveTo(const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), editor.Surface->mapToGlobal(QPointF(p)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(editor.Surface, &move);
  }
  QColor At(const QImage& image, double x, double y) const {
    const QPoint p = Pixel(x, y);
    const double ratio = image.width() / static_cast<double>(editor.Surface->width());
    return image.pixelColor(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
  }

  std::unique_ptr<platform::ScopedUserInteraction> scope;
  scenetest::RecordingGuide guide;
  ScopedSceneShell shell;
  BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* hovered = nullptr;
  TRoom* current = nullptr;
  TEditViewForm editor;
};

void ExpectColor(const QColor& got, const QColor& want) {
  EXPECT_NEAR(got.red(), want.red(), 3) << got.name().toStdString() << " for " << want.name().toStdString();
  EXPECT_NEAR(got.green(), want.green(), 3);
  EXPECT_NEAR(got.blue(), want.blue(), 3);
}

}  // namespace

TEST_F(EditorOnScreen, FillsTheRoomUnderTheCursorAndTheCurrentRoom) {
  editor.CurRoom = current;
  const QPoint cursor = Pixel(3, 3);
  QTest::mouseMove(editor.Surface, cursor);
  editor.FormMouseMove(cursor.x(), cursor.y(), Qt::NoButton, {});
  QApplication::processEvents();
  const QImage image = editor.Surface->grabFramebuffer();
  if (const char* grabs = std::getenv("HG_GRAB_DIR")) image.save(QString(grabs) + "/editor.png");
  // Drawn with alpha 0.6 but with OpenGL's own blend function (one, zero): the fills cover.
  ExpectColor(At(image, 3, 6), QColor(0xC0, 0xDC, 0xC0));
  ExpectColor(At(image, 9, 6), QColor(0xFF, 0xFF, 0x00));
  ExpectColor(At(image, 16, 6), QColor(255, 255, 255));
  // The outline of the third room is drawn grey.
  ExpectColor(At(image, 20, 6), QColor(0x80, 0x80, 0x80));
}

TEST_F(EditorOnScreen, AClickOnTheSurfacePicksTheRoom) {
  const QPoint p = Pixel(15, 4);
  QTest::mouseMove(editor.Surface, p);
  QTest::mouseClick(editor.Surface, Qt::LeftButton, {}, p);
  EXPECT_EQ(editor.CurRoom, floor->Rooms[2].get());
  EXPECT_EQ(building.world.LastSelected, floor->Rooms[2].get());
}

TEST_F(EditorOnScreen, TwoClicksOnAWallAndTheDialogAcceptedMakeAWindow) {
  editor.ActiveOperation = TWorldOperations::wDrawLine;
  editor.OperationState = TOperationState::osBegin;
  const QPoint a = Pixel(1, 0.3);
  const QPoint b = Pixel(4, 0.3);
  MoveTo(a);
  ASSERT_EQ(editor.RoomAtMouse, hovered);
  EXPECT_NEAR(editor.FirstPoint.x, 1, 0.1);
  QTest::mouseClick(editor.Surface, Qt::LeftButton, {}, a);
  ASSERT_EQ(editor.OperationState, TOperationState::osInProcess);
  MoveTo(b);
  EXPECT_NEAR(editor.LastPoint.x, 4, 0.1);
  // The window's dialog is answered once it is the modal window, however long it takes to come.
  int accepted = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != editor.WindowDlgForm) return;
    answer.stop();
    ++accepted;
    auto* buttons = editor.WindowDlgForm->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  answer.start(0);
  QTest::mouseClick(editor.Surface, Qt::LeftButton, {}, b);
  answer.stop();
  EXPECT_EQ(accepted, 1);
  ASSERT_NE(editor.CurGap, nullptr);
  EXPECT_NEAR(editor.CurGap->Points[0].x, 1, 0.1);
}

TEST_F(EditorOnScreen, PrintingDrawsThePlanOverThePrintableArea) {
  testsupport::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(300);
  printer.setOutputFileName(QString::fromStdString((dir.Path() / "plan.pdf").string()));
  editor.CurRoom = current;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QImage image = editor.RenderImage(page.width(), page.height());
  ASSERT_FALSE(image.isNull());
  if (const char* grabs = std::getenv("HG_GRAB_DIR")) image.scaledToWidth(600).save(QString(grabs) + "/page.png");
  EXPECT_EQ(image.size(), page.size());
  // The current room is as wide a share of the page as of the window.
  int left = image.width();
  int right = -1;
  for (int row = 0; row < image.height(); row += 7) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, row);
      if (c == QColor(255, 255, 0)) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  ASSERT_GT(right, left);
  const double shareOnWindow = (Pixel(12, 5).x() - Pixel(6, 5).x()) / static_cast<double>(editor.Surface->width());
  EXPECT_NEAR((right - left) / static_cast<double>(image.width()), shareOnWindow, 0.02);
  drawing::QtPrinterSink sink(printer);
  ASSERT_TRUE(editor.PrintTo(sink));
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "plan.pdf"), 1000u);
}
