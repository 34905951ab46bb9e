// The drawings window driven as a person would: opened by the tree's command on a selected window,
// zoom, bounds, labels placed, moved and edited, saving as SVG and PDF, printing on a recording printer,
// and closing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/GapRayWindows.h"
#include "daylight/ui/Plot.h"
#include "daylight/ui/PlotLabelDlg.h"
#include "daylight/ui/SecResults.h"
#include "daylight/ui/TextLabels.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/selection/WorldSelection.h"
#include "support/Patience.h"

namespace {

using daylightui::Q;

// The printer of the tests: the drawings' pages, each with the place of the picture on it.
class PlotPrinter : public drawing::RecordingPrinterSink {
 public:
  using RecordingPrinterSink::RecordingPrinterSink;
  // Where the whole picture was painted on each page: its extent there against its extent when
  // painted at the page's corner.
  std::vector<QPoint> Offsets(const QPicture& whole) const {
    QPicture atCorner;
    {
      // The inner block ends the painter, and with it the recording, before the picture's extent
      // is read.
      QPainter painter(&atCorner);
      painter.drawPicture(0, 0, whole);
    }
    const QRect extent = atCorner.boundingRect();
    std::vector<QPoint> offsets;
    // The pages are expected in order with one picture on each, so the number of offsets gathered
    // so far is also the number of the next page.
    for (const TPaintedPicture& painted : Painted()) {
      EXPECT_EQ(painted.page, static_cast<int>(offsets.size())) << "one picture a page";
      EXPECT_EQ(painted.picture.boundingRect().size(), extent.size()) << "the whole picture";
      // The picture's own extent need not start at (0, 0), so its corner is subtracted: with a
      // corner at (3, 4), a picture found at (-597, 4) was shifted by (-600, 0).
      offsets.push_back(painted.picture.boundingRect().topLeft() - extent.topLeft());
    }
    return offsets;
  }
  // The empty log is tested first, because back() on an empty vector is undefined.
  bool Ended() const { return !Log().empty() && Log().back() == "EndDoc"; }
};

struct DrawingsWindow : ::testing::Test, daylightui::SelectedBoxRoom {
  DrawingsWindow() {
    // ShowGapRay opens nothing unless a window is selected, so the selection comes before it.
    AddToSelection(World(), box.window, true, false);
    owner = std::make_unique<QWidget>();
    windows = ShowGapRay(&World(), owner.get());
    form = windows.Drawings;
  }
  // The owner deletes both windows here, while the world in the base class still exists for them
  // to leave.
  ~DrawingsWindow() override { owner.reset(); }

  // Tools are found by their present caption. One whose caption changes with its state is found
  // under the new text only, and null means that no tool reads so.
  QAction* Tool(const char* caption) const {
    for (QAction* action : form->findChildren<QToolBar*>().front()->actions())
      if (action->text() == Q(caption)) return action;
    return nullptr;
  }
  // Prints with the settings chosen as in the dialog; the confirmation answers yes.
  std::shared_ptr<PlotPrinter> PrintOn(std::shared_ptr<PlotPrinter> printer, int choice,
                                           const char* scale = "200") {
    // The callbacks stay on the form after PrintOn returns, so they hold the printer, the choice
    // and the scale by value.
    form->PrintDialog1 = [printer] { return printer; };
    form->RunPrintSettings = [choice, scale](TPlotPrintDlgForm& dlg) {
      EXPECT_TRUE(dlg.SpreadRB->isChecked()) << "every print starts fitted on one sheet";
      // Choice 0 fits the drawing on one sheet, 1 keeps the current scale and 2 uses the scale
      // typed in.
      QRadioButton* buttons[] = {dlg.SpreadRB, dlg.CurSkaleRB, dlg.UseScaleRB};
      buttons[choice]->setChecked(true);
      dlg.ScaleEdit->setText(QString::fromUtf8(scale));
      return true;
    };
    form->RunPrePrint = [this](TPrePrintDlgForm& dlg) {
      // The confirmation's texts are kept, so that a test can compare the paper size and page
      // count the person was shown.
      confirmed = dlg.SizeLabel->text().toStdString() + " / " + dlg.PagesLabel->text().toStdString();
      return true;
    };
    Tool("Печать")->trigger();
    return printer;
  }

  std::unique_ptr<QWidget> owner;
  TGapRayWindows windows;
  // The form can be deleted by its own closing or with the room; the QPointer then turns null,
  // which the closing test checks.
  QPointer<TPlotsForm> form;
  std::string confirmed;
};

TEST_F(DrawingsWindow, TheTreesCommandOpensTheTableAndTheDrawingsOfTheSelectedWindow) {
  ASSERT_NE(windows.Sections, nullptr);
  ASSERT_NE(form.data(), nullptr);
  EXPECT_EQ(windows.Sections->Grid->rowCount(), 1);
  EXPECT_EQ(windows.Sections->Grid->item(0, 0)->text(), Q("Space-1"));
  EXPECT_EQ(form->windowTitle(), Q("Чертежи"));
  EXPECT_NE(std::find(World().MirrorWindows.begin(), World().MirrorWindows.end(), form.data()),
            World().MirrorWindows.end());
  EXPECT_EQ(form->Plot.GapRay.Gap, box.window);
  EXPECT_FALSE(form->Image1->Image.isNull());
  EXPECT_EQ(form->Image1->Image.width(), form->Plot.PlanWidth());
  EXPECT_FALSE(form->Plot.ListIsEmpty);
  ASSERT_TRUE(testsupport::WaitUntilShown(form));
  testsupport::KeepGrab(*form, "PlotsForm");

  // Without the window in the selection nothing opens.
  DeleteFromSelection(World(), box.window);
  // The windows opened by the fixture are still there, so what is tested is the returned pair,
  // null in both members.
  const TGapRayWindows none = ShowGapRay(&World(), owner.get());
  EXPECT_EQ(none.Sections, nullptr);
  EXPECT_EQ(none.Drawings, nullptr);
  EXPECT_EQ(ShowGapRay(nullptr, owner.get()).Drawings, nullptr);
}

TEST_F(DrawingsWindow, ZoomStartsFromTheShownPicture) {
  form->SetImagesSize(1000);
  form->DrawAll();
  // The picture is 40 pixels wider than the drawing's size: 1000 gives 1040.
  ASSERT_EQ(form->Image1->Image.width(), 1040);
  Tool("Уменьшить")->trigger();
  // Half of the shown 1040, not of the set 1000, gives 520; with the 40 pixels added again the
  // picture is 560 wide. Zooming in then takes 560 * 1.5 = 840.
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 520);
  EXPECT_EQ(form->Image1->Image.width(), 560);
  Tool("Увеличить")->trigger();
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 840);
}

TEST_F(DrawingsWindow, BoundsReplaceTheExtentOnOkOnly) {
  // The box holds the three minimums first and then the three maximums, so X is at 0 and 3, Y at 1
  // and 4. The dialog leaves Z alone.
  const std::array<double, 6> before = form->Plot.PlotBBox;
  form->RunPlanCoordDialog = [](TNewPlanCoordDlgForm& dlg) {
    EXPECT_FALSE(dlg.XminEdit->text().isEmpty());
    dlg.XminEdit->setText("-10");
    dlg.XmaxEdit->setText("40");
    dlg.YminEdit->setText("-7.5");
    dlg.YmaxEdit->setText("7.5");
    // The dialog is shown without being run modally, so the callback can press its button and
    // return the outcome itself.
    dlg.show();
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    return dlg.DlgOk;
  };
  Tool("Границы")->trigger();
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[0], -10);
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[3], 40);
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[1], -7.5);
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[4], 7.5);
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[2], before[2]);
  // The second dialog is left without OK: the typed -99 must not reach the box.
  form->RunPlanCoordDialog = [](TNewPlanCoordDlgForm& dlg) {
    dlg.XminEdit->setText("-99");
    return false;
  };
  Tool("Границы")->trigger();
  EXPECT_DOUBLE_EQ(form->Plot.PlotBBox[0], -10);
}

TEST_F(DrawingsWindow, ALabelIsPlacedInTextModeEditedAndMovedWithTheMouse) {
  form->show();
  ASSERT_TRUE(testsupport::WaitUntilShown(form));
  const std::size_t labels = form->Plot.LabelsList.size();
  Tool("Вкл. ввод текста")->trigger();
  // The caption has switched, but it must still be the same button.
  EXPECT_EQ(Tool("Выкл. ввод текста"), form->ToolButton8);
  form->RunLabelDialog = [](TPlotLabelDLGForm& dlg) {
    EXPECT_EQ(dlg.Memo1->toPlainText(), Q("new"));
    dlg.Memo1->setPlainText(Q("Окно"));
    dlg.show();
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    return dlg.result() == QDialog::Accepted;
  };
  // The plan takes the upper HzHeight pixels of the picture, so 30 pixels below that the click
  // falls on the section.
  const QPoint at(200, form->Plot.HzHeight + 30);
  QTest::mouseClick(form->Image1, Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(form->Plot.LabelsList.size(), labels + 1);
  // The list holds pointers to its labels, so this reference stays good even when the list itself
  // grows.
  TPlotText& added = *form->Plot.LabelsList.back();
  EXPECT_EQ(added.Text, "Окно");
  EXPECT_EQ(added.src, 1) << "below the plan: the section";
  // Text mode is left before the drag, since a press in that mode would place another label; the
  // count at the end confirms that none was added.
  Tool("Выкл. ввод текста")->trigger();
  EXPECT_EQ(form->ToolButton8->text(), Q("Вкл. ввод текста"));

  const TXYZ before = added.Position;
  QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, at);
  // The move is built by hand with the left button held, which is what makes it a drag, and is
  // sent directly so that it is handled before the release.
  QMouseEvent drag(QEvent::MouseMove, QPointF(at + QPoint(10, -5)), form->Image1->mapToGlobal(QPointF(at + QPoint(10, -5))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(form->Image1, &drag);
  QTest::mouseRelease(form->Image1, Qt::LeftButton, Qt::NoModifier, at + QPoint(10, -5));
  EXPECT_NEAR(added.Position.x, before.x + 10 / form->Plot.SK, 1e-9);
  // The pointer went 5 pixels up, and screen y grows downwards, so z increases. Dividing by SK
  // turns pixels into the drawing's units.
  EXPECT_NEAR(added.Position.z, before.z + 5 / form->Plot.SK, 1e-9);
  EXPECT_EQ(form->Plot.LabelsList.size(), labels + 1);
}

TEST_F(DrawingsWindow, AnEmptyAngleIsToldWithTheTextAlreadyTaken) {
  TPlotText& label = *form->Plot.LabelsList.front();
  form->LabelDlg->SetLabelVals(&label);
  form->LabelDlg->Memo1->setPlainText(Q("другой"));
  // The text is read before the angle, so when the empty angle is refused the label already has
  // its new text, and the dialog stays open for the correction.
  form->LabelDlg->AngEdit->clear();
  form->LabelDlg->show();
  QTest::mouseClick(form->LabelDlg->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(label.Text, "другой");
  ASSERT_FALSE(box.messages.Messages().empty());
  EXPECT_EQ(box.messages.Messages().back(), "Это не вещественное число!");
  EXPECT_TRUE(form->LabelDlg->isVisible());
}

TEST_F(DrawingsWindow, TheLabelDialogsFontBelongsToThatLabelAlone) {
  TPlotText& first = *form->Plot.LabelsList[0];
  TPlotText& second = *form->Plot.LabelsList[1];
  form->LabelDlg->FontDialog1 = [](const TLabelFont& font) {
    TLabelFont chosen = font;
    chosen.Name = "Serif";
    chosen.Bold = true;
    chosen.Size = 14;
    return std::optional<TLabelFont>(chosen);
  };
  form->LabelDlg->SetLabelVals(&first);
  QTest::mouseClick(form->LabelDlg->Button1, Qt::LeftButton);
  EXPECT_EQ(first.TxtFont.Name, "Serif");
  EXPECT_TRUE(first.TxtFont.Bold);
  // The same dialog moves on to another label and must take up that label's font, not carry over
  // the one just chosen.
  form->LabelDlg->SetLabelVals(&second);
  EXPECT_NE(second.TxtFont.Name, "Serif");
  EXPECT_FALSE(second.TxtFont.Bold);
}

TEST_F(DrawingsWindow, SavingAsSvgAndPdfWritesThePictureThePlanAndTheSection) {
  testsupport::TempDir dir;
  // Filter 1 is SVG and 2 is PDF. A missing extension is added; one typed in any case is kept for
  // the whole picture, while the plan and section files get a lower-case one after the bare name.
  const struct {
    const char* name;
    int filter;
    const char* files[3];
  } cases[] = {{"a", 1, {"a.svg", "a(план).svg", "a(разрез).svg"}},
               {"b.SVG", 1, {"b.SVG", "b(план).svg", "b(разрез).svg"}},
               {"c", 2, {"c.pdf", "c(план).pdf", "c(разрез).pdf"}}};
  for (const auto& c : cases) {
    const std::string name = (dir / c.name).string();
    // Capturing by reference is enough here, because the command runs the callback before this
    // pass of the loop ends.
    form->SaveDialog1 = [&] { return std::optional<TPlotsForm::TSaveChoice>({name, c.filter}); };
    Tool("Сохранить")->trigger();
    for (const char* file : c.files) {
      const QFileInfo info(Q((dir / file).string()));
      EXPECT_TRUE(info.exists()) << file;
      // The size shows that the file holds more than an empty document.
      EXPECT_GT(info.size(), 200) << file;
    }
  }
  // The PDF pages are the pictures' size at 96 dpi, in whole points, as pdfinfo reads them.
  QProcess pdfinfo;
  // The check runs the pdfinfo program, so it has to be installed where the tests run.
  pdfinfo.start("pdfinfo", {Q((dir / "c.pdf").string())});
  ASSERT_TRUE(pdfinfo.waitForFinished(60000));
  // A point is 1/72 inch and a pixel 1/96, hence 0.75: a picture 1040 pixels wide makes a page of
  // 780 points.
  const int points = static_cast<int>(std::lround(form->Plot.PlanWidth() * 0.75));
  const int pointsHigh = static_cast<int>(std::lround(form->Plot.PictureHeight() * 0.75));
  EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput())
                  .contains(QStringLiteral("Page size:       %1 x %2 pts").arg(points).arg(pointsHigh)));

  // The images are the picture on screen: the JPEG as large, the BMP pixel for pixel.
  for (int filter : {3, 4}) {
    // Filter 3 writes JPEG and 4 writes BMP, both to the same name with their own extension.
    form->SaveDialog1 = [&] { return std::optional<TPlotsForm::TSaveChoice>({(dir / "d").string(), filter}); };
    Tool("Сохранить")->trigger();
  }
  const QImage jpeg(Q((dir / "d.jpg").string()));
  // JPEG loses detail, so only its size is compared; the BMP must match in each pixel once both
  // images are in one format.
  EXPECT_EQ(jpeg.size(), form->Image1->Image.size());
  const QImage bmp(Q((dir / "d.bmp").string()));
  EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB32), form->Image1->Image.convertToFormat(QImage::Format_RGB32));
}

TEST_F(DrawingsWindow, AFileThatCannotBeWrittenIsToldAndNothingIsLeft) {
  testsupport::TempDir dir;
  const std::string name = (dir / "missing" / "e").string();
  for (int filter : {1, 2, 3, 4}) {
    form->SaveDialog1 = [&] { return std::optional<TPlotsForm::TSaveChoice>({name, filter}); };
    // The count is taken anew for each format, so each failed save has to give exactly one
    // message.
    const std::size_t told = box.messages.Messages().size();
    Tool("Сохранить")->trigger();
    ASSERT_EQ(box.messages.Messages().size(), told + 1) << filter;
    // rfind from position 0 tests the beginning of the message, which leaves the rest of its
    // wording free.
    EXPECT_EQ(box.messages.Messages().back().rfind("Ошибка: Не удалось записать файл " + name, 0), 0u)
        << box.messages.Messages().back();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(DrawingsWindow, FittingOnOnePagePrintsOnePageAsHighAsThePage) {
  // 200 x 50 mm at 508 dpi.
  const auto printer = PrintOn(std::make_shared<PlotPrinter>(4000, 1000, 508), 0);
  const std::vector<QPoint> pages = printer->Offsets(form->AllMf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], QPoint(0, 0));
  // The height may not exceed the page, or a second page would be needed; whole-pixel sizes can
  // leave it up to 2 pixels short.
  EXPECT_LE(form->Plot.PictureHeight(), 1000);
  EXPECT_GE(form->Plot.PictureHeight(), 998);
  EXPECT_EQ(form->Image1->Image.height(), form->Plot.PictureHeight()) << "the screen keeps the print size";
  EXPECT_TRUE(printer->Ended());
}

TEST_F(DrawingsWindow, AMetricScaleSpreadsThePictureOverPagesInColumnOrder) {
  // 60 x 50 mm at 254 dpi, 10 pixels a millimetre.
  const auto printer = PrintOn(std::make_shared<PlotPrinter>(600, 500, 254), 2, "100");
  const std::vector<QPoint> pages = printer->Offsets(form->AllMf);
  const double pxPerMM = 10;
  // At 1:100 a metre becomes 10 mm, or 100 pixels at 10 pixels a millimetre, so a box 30 m wide is
  // drawn 3000 pixels wide.
  EXPECT_EQ(form->Plot.GlobalMaxWidth,
            static_cast<int>(pxPerMM * (form->Plot.PlotBBox[3] - form->Plot.PlotBBox[0]) * 1000 / 100));
  // Adding one less than the page size rounds up: 1240 pixels on pages of 600 give 1839 / 600 = 3
  // columns.
  const int columns = (form->Plot.PlanWidth() + 599) / 600;
  const int rows = (form->Plot.PictureHeight() + 499) / 500;
  // With a single page the order of pages would not be tested at all.
  ASSERT_GT(columns * rows, 1);
  ASSERT_EQ(static_cast<int>(pages.size()), columns * rows);
  EXPECT_EQ(confirmed, "60 x 50 мм / " + std::to_string(columns * rows));
  // Page i shows column i / rows and row i % rows. With two rows, page 3 is the second column's
  // lower page, and the picture is shifted by (-600, -500) to bring it there.
  for (int i = 0; i < columns * rows; ++i)
    EXPECT_EQ(pages[static_cast<std::size_t>(i)], QPoint(-600 * (i / rows), -500 * (i % rows))) << i;
  if (rows > 1) EXPECT_EQ(pages[1], QPoint(0, -500)) << "down the first column first";
  EXPECT_EQ(form->Image1->Image.width(), form->Plot.PlanWidth());
}

TEST_F(DrawingsWindow, APictureExactlyTwoPagesWidePrintsTwoPages) {
  form->SetImagesSize(560);
  form->DrawAll();
  // The paper is made exactly half as wide as the picture and as high as it is, so nothing is left
  // over for a third page.
  const int w = form->Plot.PlanWidth() / 2;
  // Printing at the current scale must not resize the drawing, or the halves would no longer fit;
  // the next line also confirms that the width was even.
  const auto printer = PrintOn(std::make_shared<PlotPrinter>(w, form->Plot.PictureHeight(), 254), 1);
  ASSERT_EQ(form->Plot.PlanWidth(), 2 * w);
  const std::vector<QPoint> pages = printer->Offsets(form->AllMf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], QPoint(0, 0));
  EXPECT_EQ(pages[1], QPoint(-w, 0));
  // NewPage stands between the two pages and not after the last one, which would add a blank
  // sheet.
  EXPECT_EQ(printer->Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "EndDoc"}));
}

TEST_F(DrawingsWindow, PrintingFailuresAreTold) {
  const int width = form->Plot.GlobalMaxWidth;
  auto printer = PrintOn(std::make_shared<PlotPrinter>(800, 800, 203), 2, "abc");
  // The wrong scale is found before the print job begins, and the drawing keeps the size it had on
  // screen.
  EXPECT_TRUE(printer->Log().empty());
  ASSERT_FALSE(box.messages.Messages().empty());
  EXPECT_EQ(box.messages.Messages().back(), "Вы неправильно ввели масштаб - нужны цифры!");
  EXPECT_EQ(form->Plot.GlobalMaxWidth, width);
  // A printer that reports no page size and no resolution is refused before anything is started on
  // it.
  printer = PrintOn(std::make_shared<PlotPrinter>(0, 0, 0), 0);
  EXPECT_TRUE(printer->Log().empty());
  EXPECT_EQ(box.messages.Messages().back(), "Не удалось получить настройки от принтера!");
  // A null printer stands for a cancelled dialog.
  form->PrintDialog1 = [] { return std::shared_ptr<drawing::IPrinterSink>(); };
  Tool("Печать")->trigger();
  EXPECT_EQ(box.messages.Messages().back(), "Не удалось получить настройки от принтера!") << "cancelled: nothing";
  auto failing = std::make_shared<PlotPrinter>(800, 800, 203);
  // The job fails on its first page, so the error arises during printing and not in the checks
  // before it.
  failing->FailOnPage(0);
  PrintOn(failing, 0);
  EXPECT_EQ(box.messages.Messages().back(), "Ошибка печати!");
}

TEST_F(DrawingsWindow, ClosingLeavesTheWorldsViewsAndDeletingTheRoomClosesIt) {
  form->close();
  EXPECT_EQ(std::find(World().MirrorWindows.begin(), World().MirrorWindows.end(), form.data()),
            World().MirrorWindows.end());
  // The window is still selected, so the command opens a new pair for the second half of the test.
  windows = ShowGapRay(&World(), owner.get());
  form = windows.Drawings;
  QPointer<TSecResultsForm> table = windows.Sections;
  box.floor->DeleteRoom(box.room, false);
  QCoreApplication::processEvents();
  // Deferred deletions are not carried out by processEvents outside a running event loop, so they
  // are sent separately.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(table.isNull());
}

struct LabelList : DrawingsWindow {
  LabelList() {
    // The base fixture has already opened the drawings; this command creates the list, and the
    // form then holds it in TextLabels.
    Tool("Текстовые метки")->trigger();
    list = form->TextLabels;
  }
  TTextLabelsForm* list = nullptr;
};

TEST_F(LabelList, ShowsEveryLabelAndWritesTypedCellsBack) {
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), Q("Текстовые метки"));
  const int count = static_cast<int>(form->Plot.LabelsList.size());
  // Row 0 holds the headings, so label i stands in row i + 1.
  ASSERT_EQ(list->StringGrid1->rowCount(), count + 1);
  EXPECT_EQ(list->StringGrid1->item(0, 1)->text(), Q("Текст"));
  EXPECT_EQ(list->StringGrid1->item(0, 2)->text(), Q("Высота,м"));
  EXPECT_EQ(list->StringGrid1->item(0, 3)->text(), Q("Угол, °"));
  EXPECT_EQ(list->StringGrid1->item(1, 1)->text(), Q(form->Plot.LabelsList[0]->Text));
  EXPECT_EQ(list->CurLb, form->Plot.LabelsList[0].get());
  testsupport::KeepGrab(*list, "TextLabels");

  // The image is kept as a copy to compare with after the edits.
  const QImage before = form->Image1->Image;
  list->StringGrid1->setCurrentCell(2, 1);
  daylightui::ClickCell(*list->StringGrid1, 2, 1);
  EXPECT_EQ(list->CurLb, form->Plot.LabelsList[1].get());
  // Typing on a cell opens its editor and passes the first letter on to it, so the "b" typed next
  // makes "Ab".
  QTest::keyClick(list->StringGrid1, 'A');  // opens the cell's editor
  auto* editor = list->StringGrid1->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "b");
  // The editor is still open here: the label follows each key and does not wait for the edit to be
  // finished.
  EXPECT_EQ(form->Plot.LabelsList[1]->Text, "Ab");
  // The arguments are the row, the column and the cell's text; row 2 is the label at index 1.
  list->CellKeyUp(2, 2, "1.5");
  EXPECT_DOUBLE_EQ(form->Plot.LabelsList[1]->TxtHeight, 1.5);
  list->CellKeyUp(2, 2, "x");
  EXPECT_DOUBLE_EQ(form->Plot.LabelsList[1]->TxtHeight, 1.5) << "no number: ignored";
  list->CellKeyUp(2, 2, "1,25");
  EXPECT_DOUBLE_EQ(form->Plot.LabelsList[1]->TxtHeight, 1.25) << "a comma reads as a point";
  list->CellKeyUp(2, 3, "30");
  EXPECT_DOUBLE_EQ(form->Plot.LabelsList[1]->TxtAngle, 30);
  EXPECT_NE(form->Image1->Image, before) << "redrawn";
}

TEST_F(LabelList, ApplyingKeepsEachLabelsSizeAndDeletingAsksAndDoesNotRedraw) {
  auto& labels = form->Plot.LabelsList;
  // The two sizes differ, so a common size written to both labels would show.
  labels[0]->TxtFont.Size = 20;
  labels[1]->TxtFont.Size = 9;
  labels[0]->selected = labels[1]->selected = true;
  list->AllFont.Name = "Serif";
  list->AllFont.Italic = true;
  list->AllFont.Color = 0x0000FF;
  list->HeightEdit->setText("0.8");
  // The angle is typed by key so that the handler stores it in AllAng. Setting the text of the
  // height raises no key event, which is why AllHeight is assigned directly below.
  list->AngEdit->clear();
  QTest::keyClicks(list->AngEdit, "5");
  EXPECT_DOUBLE_EQ(list->AllAng, 5);
  list->AllHeight = 0.8;
  QTest::mouseClick(list->SpeedButton5, Qt::LeftButton);
  for (int i : {0, 1}) {
    EXPECT_EQ(labels[i]->TxtFont.Name, "Serif") << i;
    EXPECT_TRUE(labels[i]->TxtFont.Italic) << i;
    EXPECT_EQ(labels[i]->TxtFont.Color, 0x0000FF) << i;
    EXPECT_DOUBLE_EQ(labels[i]->TxtHeight, 0.8) << i;
    EXPECT_DOUBLE_EQ(labels[i]->TxtAngle, 5) << i;
  }
  EXPECT_EQ(labels[0]->TxtFont.Size, 20);
  EXPECT_EQ(labels[1]->TxtFont.Size, 9);
  // The third label was not selected and must keep its font.
  EXPECT_NE(labels[2]->TxtFont.Name, "Serif");

  const std::size_t count = labels.size();
  const QImage before = form->Image1->Image;
  // The first answer refuses, so nothing may be deleted; the second accepts, and just the two
  // selected labels go.
  box.messages.ui->QueueAnswer(platform::Answer::No);
  QTest::mouseClick(list->SpeedButton7, Qt::LeftButton);
  EXPECT_EQ(labels.size(), count);
  box.messages.ui->QueueAnswer(platform::Answer::Yes);
  QTest::mouseClick(list->SpeedButton7, Qt::LeftButton);
  EXPECT_EQ(labels.size(), count - 2);
  EXPECT_EQ(list->StringGrid1->rowCount(), static_cast<int>(count - 2) + 1);
  EXPECT_EQ(form->Image1->Image, before) << "not redrawn";
  ASSERT_FALSE(box.messages.ui->Shown().empty());
  EXPECT_EQ(box.messages.ui->Shown().back().text, "Вы уверены, что хотите удалить выделенные метки?");

  // One button selects all labels and the other clears the selection; both act on the labels still
  // left in the list.
  QTest::mouseClick(list->SpeedButton3, Qt::LeftButton);
  EXPECT_TRUE(std::all_of(labels.begin(), labels.end(), [](const auto& l) { return l->selected; }));
  QTest::mouseClick(list->SpeedButton2, Qt::LeftButton);
  EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const auto& l) { return l->selected; }));
}

TEST_F(LabelList, WithoutLabelsTheButtonsDoNothing) {
  std::vector<std::unique_ptr<TPlotText>> empty;
  list->SetLabels(&empty, form);
  const std::size_t shown = box.messages.ui->Shown().size();
  // With nothing selected or listed, the delete button must not even ask, which the unchanged
  // number of shown texts proves.
  for (QPushButton* b : {list->SpeedButton1, list->SpeedButton2, list->SpeedButton3, list->SpeedButton5,
                         list->SpeedButton6, list->SpeedButton7})
    QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(box.messages.ui->Shown().size(), shown) << "no question";
  EXPECT_EQ(list->StringGrid1->rowCount(), 1);
  // A height that is no number goes back to the last one.
  list->HeightEdit->setText("0.7");
  list->AllHeight = 0.7;
  // The key makes "0.7x", which is no number, so the field is written again from AllHeight.
  QTest::keyClicks(list->HeightEdit, "x");
  EXPECT_EQ(list->HeightEdit->text(), Q("0.7"));
}

}  // namespace
