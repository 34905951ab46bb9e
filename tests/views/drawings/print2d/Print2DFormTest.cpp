// The window "Подготовка печати" of the older print layout as a person uses it: opened on a small
// world, the tree with its state icons, Add text and a click on the page, Delete with an answer,
// the wheel, a drag, the status, printing on a recording printer and saving files.
#include "views/drawings/print2d/Print2D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <filesystem>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "support/Patience.h"

namespace {

using namespace print2d;

// Reads the direct children in tree order, column 0, so a comparison also checks their order;
// grandchildren are not included.
std::vector<std::string> ChildTexts(QTreeWidgetItem* node) {
  std::vector<std::string> texts;
  for (int i = 0; i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
  return texts;
}

// Opens the window on a world with one house and one point source, with user questions and the
// text dialog answered by script. The form is declared after the world it shows and TearDown
// deletes it while the world still exists. It is held by a QPointer, which turns null if Qt
// deletes the window earlier.
struct Print2DWindowTest : ::testing::Test {
  p2dtest::TSchemeShell schemes{5};
  TWorld world;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope;
  QPointer<TPrint2DForm> form = new TPrint2DForm;
  std::vector<std::vector<std::string>> textDialogs;
  TSoundObj* source = nullptr;

  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer is taken before ownership moves into the scope, so that tests can queue
    // answers and read the messages later.
    ui = scripted.get();
    uiScope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    world.MakeDefaultsCurrent();
    // The world must be filled before InitPlot, since opening is what brings its objects onto the
    // page.
    source = p2dtest::AddHouseAndSource(world);
    // Stands in for the modal text dialog, which would block the test. It records the lines it was
    // opened with, then changes the text and returns true as if the user had accepted.
    form->RunTextDialog = [this](TPlotText& text) {
      textDialogs.push_back(text.StrLines);
      text.StrLines = {"Въезд"};
      text.TxtHeight = 3;
      return true;
    };
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilShown(form));
    ASSERT_TRUE(form->InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
    QApplication::processEvents();
  }
  // Deleting a null pointer does nothing, so this also holds for a window that is already gone.
  void TearDown() override { delete form.data(); }

  QTreeWidgetItem* Root() const { return form->TreeView1->topLevelItem(0); }
  // Finds a button by its object name, so "AddText" looks for "AddTextButton"; the result is null
  // if there is none.
  QToolButton* Button(const char* name) const { return form->findChild<QToolButton*>(QString(name) + "Button"); }
  // Converts plan metres to page pixels with the plot's current scale, so a point must be computed
  // again after each zoom.
  QPoint PagePoint(double x, double y) const { return {form->Plot.IX(x), form->Plot.IY(y)}; }
  // A click on the state icon of a tree node.
  void ClickStateIcon(QTreeWidgetItem* node) {
    form->TreeView1->setCurrentItem(node);
    const QRect cell = form->TreeView1->visualItemRect(node);
    // Six pixels from the left of the cell is where the icon is drawn; a click further right hits
    // the caption and merely selects.
    QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
  }
  // Looks through the text calls of the recorded page picture for an exact match of a whole
  // string, so part of a longer text does not count.
  bool PageWrites(const std::string& text) const {
    const std::vector<std::string> texts = p2dtest::TextsOf(form->Plot.PagePicture());
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(Print2DWindowTest, OpensWithTheTreeOfTheUsersItemsAndJoinsTheWorld) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Подготовка печати");
  // The world keeps a list of the windows that mirror it. The window must leave that list on
  // closing, or the world would go on notifying a window that no longer exists; the end of this
  // test checks it.
  EXPECT_NE(std::find(world.MirrorWindows.begin(), world.MirrorWindows.end(), form.data()), world.MirrorWindows.end());
  ASSERT_EQ(form->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0).toStdString(), "Пользовательские объекты");
  EXPECT_EQ(ChildTexts(Root()), (std::vector<std::string>{"Сетка", "Масштабная линейка", "Легенды", "Тексты"}));
  EXPECT_EQ(form->TreeView1->currentItem(), Root());
  for (const char* name : {"ZoomIn", "ZoomOut", "Zoom100", "RefillObjects", "AddLegend", "AddText", "DoPrint", "SaveToFile"})
    ASSERT_NE(Button(name), nullptr) << name;
  EXPECT_EQ(form->Zoom100->text().toStdString(), " Всё видно");
  // The page shows the source: its settings sheet offers the label height.
  EXPECT_EQ(form->ValueListEditor1->RowCount(), 1);
  EXPECT_EQ(form->Image1->size(), QSize(form->Plot.PageWidth(), form->Plot.PageHeight()));
  const QImage page = form->PageImage();
  // The building's fill in the middle of its outline.
  const QColor fill = page.pixelColor(form->Plot.IX(32), form->Plot.IY(20));
  EXPECT_EQ(fill, QColor(255, 170, 85));
  testsupport::KeepGrab(*form, "print2d-window");
  form->close();
  QApplication::processEvents();
  EXPECT_TRUE(world.MirrorWindows.empty());
}

TEST_F(Print2DWindowTest, StateIconClicksShowAndHideTheScaleBar) {
  // The children stand in the order checked by the first test: grid, scale bar, legends, texts.
  // Index 1 is therefore the scale bar.
  QTreeWidgetItem* scale = Root()->child(1);
  EXPECT_FALSE(form->Plot.ScaleLine->visible);
  ClickStateIcon(scale);
  EXPECT_TRUE(form->Plot.ScaleLine->visible);
  // The item keeps its state number in this data role. It is compared with the flag in the plot
  // because the two are stored apart and must change together.
  EXPECT_EQ(scale->data(0, Qt::UserRole + 1).toInt(), kStateShown);
  EXPECT_TRUE(PageWrites(kScaleTitle));
  testsupport::KeepGrab(*form, "print2d-scale");
  ClickStateIcon(scale);
  EXPECT_FALSE(form->Plot.ScaleLine->visible);
  EXPECT_EQ(scale->data(0, Qt::UserRole + 1).toInt(), kStateHidden);
  EXPECT_FALSE(PageWrites(kScaleTitle));
  // A click on the caption only selects: the sheet of the bar.
  form->TreeView1->setCurrentItem(scale);
  const QRect cell = form->TreeView1->visualItemRect(scale);
  // Four pixels from the right end is well away from the icon, so the bar must stay hidden while
  // its sheet of three rows appears.
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
  EXPECT_FALSE(form->Plot.ScaleLine->visible);
  EXPECT_EQ(form->ValueListEditor1->RowCount(), 3);
  EXPECT_EQ(form->ValueListEditor1->CellText(0, 0), "Толщина линейки, м ");
}

TEST_F(Print2DWindowTest, AddTextThenAClickOnThePagePlacesOneText) {
  // The button is a switch: the first press starts placing and turns its caption into the word for
  // cancelling. A click on the page places one text and ends the mode, which the caption and the
  // cursor show.
  QTest::mouseClick(Button("AddText"), Qt::LeftButton);
  EXPECT_EQ(form->AddText->text().toStdString(), "Отменить");
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::IBeamCursor);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, PagePoint(40, 20));
  ASSERT_EQ(textDialogs.size(), 1u);
  // A new text reaches the dialog with a single empty line, not with an empty list.
  EXPECT_EQ(textDialogs[0], std::vector<std::string>{""});
  EXPECT_EQ(form->AddText->text().toStdString(), "Добавить текст");
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::ArrowCursor);
  ASSERT_EQ(form->Plot.UserLabelsList.size(), 1u);
  EXPECT_EQ(ChildTexts(Root()->child(3)), std::vector<std::string>{"Въезд"});
  EXPECT_EQ(form->TreeView1->currentItem(), Root()->child(3)->child(0));
  EXPECT_TRUE(PageWrites("Въезд"));
  // The text's sheet is shown.
  EXPECT_EQ(form->ValueListEditor1->CellText(0, 0), "Текст");
  EXPECT_EQ(form->ValueListEditor1->CellText(1, 0), "Въезд");
  // Switching twice places nothing.
  QTest::mouseClick(Button("AddText"), Qt::LeftButton);
  // The second press cancels the mode, so the click that follows finds nothing to place and the
  // count stays at one.
  QTest::mouseClick(Button("AddText"), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, PagePoint(60, 20));
  EXPECT_EQ(form->Plot.UserLabelsList.size(), 1u);
  testsupport::KeepGrab(*form, "print2d-text");
}

TEST_F(Print2DWindowTest, DeleteInTheTreeAsksForLegendsAndLeavesTheScaleBar) {
  QTest::mouseClick(Button("AddLegend"), Qt::LeftButton);
  ASSERT_EQ(form->Plot.Legends.size(), 1u);
  EXPECT_EQ(ChildTexts(Root()->child(2)), std::vector<std::string>{"#1"});
  testsupport::KeepGrab(*form, "print2d-legend");
  QTreeWidgetItem* legendNode = Root()->child(2)->child(0);
  EXPECT_EQ(form->TreeView1->currentItem(), legendNode);
  // An answer has to be queued before the key is pressed, because the question is asked while the
  // key is being handled. No must leave the legend in place, Yes must remove it from both the plot
  // and the tree.
  ui->QueueAnswer(platform::Answer::No);
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(form->Plot.Legends.size(), 1u);
  ui->QueueAnswer(platform::Answer::Yes);
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_TRUE(form->Plot.Legends.empty());
  EXPECT_TRUE(ChildTexts(Root()->child(2)).empty());
  ASSERT_EQ(ui->Shown().size(), 2u);
  EXPECT_EQ(ui->Shown()[1].text, "Вы действительно хотите удалить эту легенду?");
  // The scale bar cannot be deleted: nothing is asked.
  form->TreeView1->setCurrentItem(Root()->child(1));
  // The click lands 20 pixels right of the middle, clear of the state icon, so it selects the bar
  // without switching it.
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {},
                    form->TreeView1->visualItemRect(Root()->child(1)).center() + QPoint(20, 0));
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  std::vector<std::string> shown;
  for (const auto& record : ui->Shown()) shown.push_back(record.text);
  // Still the two questions about the legend; on failure the texts are printed to show what else
  // was asked.
  EXPECT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
}

TEST_F(Print2DWindowTest, WheelZoomsByATenthAndTheButtonsDoubleAndHalve) {
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 481);
  // An angle of 120 is one notch of a common wheel. sendEvent delivers at once, so the new width
  // can be read on the next line.
  QWheelEvent up(QPointF(50, 50), form->Image1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->Image1, &up);
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 529);
  QWheelEvent down(QPointF(50, 50), form->Image1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->Image1, &down);
  // The step is a tenth cut to whole pixels: 481 + 48 = 529, then 529 - 52 = 477. One notch up and
  // one down therefore do not return to 481.
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 477);
  QTest::mouseClick(Button("ZoomIn"), Qt::LeftButton);
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 954);
  EXPECT_EQ(form->Image1->width(), form->Plot.PageWidth());
  QTest::mouseClick(Button("ZoomOut"), Qt::LeftButton);
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 477);
  QTest::mouseClick(Button("Zoom100"), Qt::LeftButton);
  // This button does not go back to a fixed width but fits the drawing to the visible part of the
  // scroll area.
  EXPECT_EQ(form->Plot.GlobalMaxWidth, form->ScrollBox1->viewport()->width());
}

TEST_F(Print2DWindowTest, DraggingWithTheArrowPansAndShowsThePointer) {
  // At 3000 pixels the page is wider than the window, so the scroll bar has room to move; at the
  // opening width a drag could not be measured.
  form->Plot.ZoomTo(3000);
  QApplication::processEvents();
  QScrollBar* horizontal = form->ScrollBox1->horizontalScrollBar();
  horizontal->setValue(500);
  // Read back instead of assuming 500, because a scroll bar limits a value to its range.
  const int before = horizontal->value();
  // The point (90, 5) is away from the house and the source, so the press takes hold of the page
  // itself.
  const QPoint start = PagePoint(90, 5);
  QTest::mouseMove(form->Image1, start);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::ArrowCursor);
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, start);
  // Built by hand so that the move carries the held left button, which is what makes it a drag.
  QMouseEvent drag(QEvent::MouseMove, QPointF(start - QPoint(40, 0)), form->Image1->mapToGlobal(QPointF(start - QPoint(40, 0))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form->Image1, &drag);
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, start - QPoint(40, 0));
  // The page follows the pointer: 40 pixels to the left move the view 40 pixels to the right.
  EXPECT_EQ(horizontal->value(), before + 40);
  EXPECT_TRUE(form->Plot.Legends.empty());
  // The status names the point under the pointer after the move, hence start.x() - 40, converted
  // back to metres.
  const TXYZ at{form->Plot.RX(start.x() - 40), form->Plot.RY(start.y()), 0};
  EXPECT_EQ(form->StatusText->text().toStdString(),
            "x = " + FormatFloat("0.###", at.x) + "  |  y = " + FormatFloat("0.###", at.y));
}

TEST_F(Print2DWindowTest, ASourceDeletedInTheWorldLeavesThePage) {
  ASSERT_EQ(form->Plot.WorldPointSounds.size(), 1u);
  EXPECT_TRUE(PageWrites("ИШ1"));
  // The source pointer must not be used after this call. The window has to drop the source from
  // its list and redraw by itself, as nothing here asks it to.
  ASSERT_TRUE(world.DeleteSoundObj(source));
  EXPECT_TRUE(form->Plot.WorldPointSounds.empty());
  EXPECT_FALSE(PageWrites("ИШ1"));
  // Drawing everything again shows that the source is gone from the data and not just from the
  // last picture.
  form->Plot.DrawAll();
  EXPECT_FALSE(PageWrites("ИШ1"));
}

TEST_F(Print2DWindowTest, PrintingAtAMetricScaleOverSeveralSheets) {
  // 4800 by 6600 pixels at 600 dots per inch is 8 by 11 inches, which is the 203 x 279 мм expected
  // below. The sink is shared, so the test can read what the window sent to it.
  auto printer = std::make_shared<drawing::RecordingPrinterSink>(4800, 6600, 600);
  form->PrintDialog1 = [printer] { return printer; };
  form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) {
    dialog.UseScaleRB->setChecked(true);
    dialog.ScaleEdit->setText("200");
    return true;
  };
  std::string size;
  std::string pages;
  // The label texts are copied here because the dialog belongs to Print and is not available once
  // that returns.
  form->RunPrePrint = [&](TPrePrintDlgForm& dialog) {
    size = dialog.SizeLabel->text().toStdString();
    pages = dialog.PagesLabel->text().toStdString();
    return true;
  };
  form->Print();
  // 100 m at 1:200 is 500 mm: Trunc(500 × 4800 / 203) pixels.
  EXPECT_EQ(form->Plot.GlobalMaxWidth, 11822);
  // Division rounded up, so a started sheet counts as a whole one. The page is a little wider than
  // 11822 pixels, and two sheets hold 9600, so three columns are needed.
  const int columns = (form->Plot.PageWidth() + 4799) / 4800;
  const int rows = (form->Plot.PageHeight() + 6599) / 6600;
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(size, "203 x 279 мм");
  EXPECT_EQ(pages, std::to_string(columns * rows));
  ASSERT_EQ(printer->Pages().size(), static_cast<std::size_t>(columns * rows));
  EXPECT_EQ(printer->Log().front(), "BeginDoc");
  EXPECT_EQ(printer->Log().back(), "EndDoc");
  const auto& last = *printer->Pages().back();
  ASSERT_FALSE(last.Calls().empty());
  // Each sheet draws the same page shifted by whole sheets, and its first call is that shift. The
  // last sheet is in the last column and row, so with three columns it moves by -9600 pixels.
  EXPECT_FLOAT_EQ(last.Calls()[0].A, -4800.0f * (columns - 1));
  EXPECT_FLOAT_EQ(last.Calls()[0].B, -6600.0f * (rows - 1));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(Print2DWindowTest, PrintingStopsOnCancelABadScaleOrAFailingPage) {
  auto printer = std::make_shared<drawing::RecordingPrinterSink>(4800, 6600, 600);
  form->PrintDialog1 = [printer] { return printer; };
  form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) {
    dialog.UseScaleRB->setChecked(true);
    dialog.ScaleEdit->setText("200");
    return true;
  };
  // Refusing the preview must end the job before BeginDoc, which the empty log proves.
  form->RunPrePrint = [](TPrePrintDlgForm&) { return false; };
  form->Print();
  EXPECT_TRUE(printer->Log().empty());
  form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) {
    dialog.UseScaleRB->setChecked(true);
    // The field takes the number after the colon alone, so "1:200" is rejected with a message and
    // nothing reaches the printer.
    dialog.ScaleEdit->setText("1:200");
    return true;
  };
  form->Print();
  EXPECT_TRUE(printer->Log().empty());
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"Вы неправильно ввели масштаб - нужны цифры!"});
  form->RunPrintSettings = [](TPlotPrintDlgForm& dialog) {
    dialog.CurSkaleRB->setChecked(true);
    return true;
  };
  form->RunPrePrint = [](TPrePrintDlgForm&) { return true; };
  // 6000 pixels do not fit a sheet 4800 wide, so the job runs over more than one sheet and a page
  // can fail on the way.
  form->Plot.ZoomTo(6000);
  printer->FailOnPage(1);
  form->Print();
  // A job that has begun must be closed with Abort after a failure, not with EndDoc.
  EXPECT_EQ(printer->Log().back(), "Abort");
  EXPECT_EQ(ui->Messages().back(), "Ошибка печати!");
  // A printer that tells no sizes.
  auto blind = std::make_shared<drawing::RecordingPrinterSink>(0, 0, 0);
  form->PrintDialog1 = [blind] { return blind; };
  form->Print();
  EXPECT_EQ(ui->Messages().back(), "Не удалось получить настройки от принтера!");
  EXPECT_TRUE(blind->Log().empty());
}

TEST_F(Print2DWindowTest, FittingOnOneSheetShrinksATallPage) {
  TWorld tall;
  QPointer<TPrint2DForm> narrow = new TPrint2DForm;
  // A plan of 10 by 100 m is ten times as tall as wide, so the height of the paper decides the
  // scale and fitting the width alone would overrun the sheet.
  ASSERT_TRUE(narrow->InitPlot(tall, TXYZ{0, 0, 0}, TXYZ{10, 100, 0}));
  auto printer = std::make_shared<drawing::RecordingPrinterSink>(4800, 6600, 600);
  narrow->PrintDialog1 = [printer] { return printer; };
  narrow->RunPrintSettings = [](TPlotPrintDlgForm& dialog) {
    dialog.SpreadRB->setChecked(true);
    return true;
  };
  int prePrints = 0;
  // Counts its calls and accepts each. A page fitted on one sheet needs no preview, so the count
  // must stay 0.
  narrow->RunPrePrint = [&prePrints](TPrePrintDlgForm&) { return ++prePrints > 0; };
  narrow->Print();
  EXPECT_EQ(prePrints, 0);
  EXPECT_EQ(printer->Log(), (std::vector<std::string>{"BeginDoc", "EndDoc"}));
  // The whole page, margins included, fits the paper and fills its height.
  EXPECT_LE(narrow->Plot.PageWidth(), 4800);
  EXPECT_LE(narrow->Plot.PageHeight(), 6600);
  // The lower limit shows that the page is not shrunk more than needed: at most 50 of 6600 pixels
  // may stay unused.
  EXPECT_GE(narrow->Plot.PageHeight(), 6550);
  // TearDown deletes the fixture's own window alone, so this one is deleted here, before the world
  // it shows goes out of scope.
  delete narrow.data();
}

TEST_F(Print2DWindowTest, SavingAddsTheExtensionAndWritesTheFile) {
  testsupport::TempDir dir;
  struct TCase {
    const char* name;
    int filter;
    const char* saved;
    const char* magic;
  };
  // The filter decides the format: 1 SVG, 2 PDF, 3 JPEG, 4 BMP. A matching extension is accepted
  // in capitals, and a foreign one is kept with the right one added, so "plan.png" under filter 4
  // becomes "plan.png.bmp". The last column is how such a file starts.
  const TCase cases[] = {{"plan", 3, "plan.jpg", "\xFF\xD8"},
                         {"plan.JPG", 3, "plan.JPG", "\xFF\xD8"},
                         {"plan.png", 4, "plan.png.bmp", "BM"},
                         {"plan", 1, "plan.svg", "<?xml"},
                         {"plan", 2, "plan.pdf", "%PDF"}};
  for (const TCase& c : cases) {
    const std::string name = (std::filesystem::path(dir.Path()) / c.name).string();
    // The lambda refers to variables of this pass of the loop, so it may be called only within it;
    // the next pass sets a new one.
    form->SavePictureDialog1 = [&] { return TPrint2DForm::TSaveChoice{name, c.filter}; };
    form->SaveToFileExecute();
    QFile file(QString::fromStdString((std::filesystem::path(dir.Path()) / c.saved).string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.saved;
    // Eight bytes are enough, since the longest expected start has five characters.
    EXPECT_TRUE(file.read(8).startsWith(c.magic)) << c.saved;
  }
  EXPECT_TRUE(ui->Messages().empty());
  const QImage jpeg(QString::fromStdString((std::filesystem::path(dir.Path()) / "plan.jpg").string()));
  EXPECT_EQ(jpeg.size(), QSize(form->Plot.PageWidth(), form->Plot.PageHeight()));
  // Over white: a corner of the margin.
  EXPECT_GT(jpeg.pixelColor(1, 1).lightness(), 240);
  form->SavePictureDialog1 = [&] {
    // The folder "нет" is never created in the temporary directory, so the file cannot be opened
    // for writing.
    return TPrint2DForm::TSaveChoice{(std::filesystem::path(dir.Path()) / "нет" / "plan").string(), 3};
  };
  form->SaveToFileExecute();
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"Не удалось сохранить файл!"});
}

TEST(Print2DWindowOpening, AFailedOpeningSaysSoAndClosesTheWindow) {
  platform::ScriptedUserInteraction* ui = nullptr;
  auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
  ui = scripted.get();
  platform::ScopedUserInteraction scope(std::move(scripted));
  TWorld world;
  QPointer<TPrint2DForm> form = new TPrint2DForm;
  form->show();
  // Both corners have x = 5, so the rectangle has no width and cannot be given a scale.
  EXPECT_FALSE(form->InitPlot(world, TXYZ{5, 0, 0}, TXYZ{5, 10, 0}));
  QApplication::processEvents();
  // Qt does not carry out a deferred deletion in an ordinary processEvents call here, so it is
  // requested explicitly; the next check accepts a window that is deleted or merely hidden.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull() || !form->isVisible());
  EXPECT_EQ(ui->Messages(), std::vector<std::string>{"Ошибка при создании окна!"});
  // A window that failed to open must not stay in the world's list, where a pointer to it would
  // outlive it.
  EXPECT_TRUE(world.MirrorWindows.empty());
  delete form.data();
}

}  // namespace
