// The window "Подготовка печати" as a person uses it: opened on a plan, the item tree with its
// state icons, adding a text and a legend with a release on the page, zoom buttons and the wheel,
// Delete in the tree, the pointer's status, and leaving the world's views when closed.
#include "views/drawings/editor/GDIPTests.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "core/Delone.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/ShellServices.h"
#include "support/ClickUntilClosed.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/editor/ImgParams.h"
#include "views/drawings/editor/PlotPrintDlg.h"
#include "views/drawings/editor/PlotTextDlg.h"
#include "views/drawings/editor/PrintPreview.h"
#include "views/drawings/editor/SheetFiles.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ValueListDriver.h"
#include "world/Architect.h"
#include "world/fields/FieldSeries.h"
#include "support/Patience.h"

namespace {

class ChooserShell : public ISceneShell {
 public:
  void SetActiveWorld(TWorld*) override {}
  void FillWndComboBox() override { ++chooserRefills; }
  bool QueryCloseWorld(TWorld*) override { return true; }
  void CloseWorld(TWorld*) override {}
  void SetCameraButtons(bool) override {}
  TScreenRect WindowArea() const override { return {0, 100, 800, 500}; }
  int chooserRefills = 0;
};

std::vector<std::string> NodeTexts(QTreeWidgetItem* node) {
  std::vector<std::string> texts;
  for (int i = 0; i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
  return texts;
}

// The window shown on the plan of a world 100 by 50 m, with a scripted person for its questions.
struct SheetOnPlan : ::testing::Test {
  TWorld world;
  ChooserShell shell;
  ScopedSceneShell shellScope{&shell};
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope;
  QPointer<TGDIPTestsForm> form = new TGDIPTestsForm;

  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    ui = scripted.get();
    uiScope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilShown(form));
    form->InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0});
    QApplication::processEvents();
  }
  void TearDown() override { delete form.data(); }

  // The image point of a plane point of the plan.
  QPoint ImagePointOf(const TXYZ& p) const {
    const TGPPoint page = form->Editor.Sheet()->WorldToPage(p);
    return {page.X, page.Y};
  }
  QWidget* Button(QAction* action) const { return form->ToolBar1->widgetForAction(action); }
};

// The window whose text dialog notes the text it is opened for and answers "Въезд".
struct EditorWindowTest : SheetOnPlan {
  std::vector<std::string> textDialogs;

  void SetUp() override {
    form->RunTextDialog = [this](TGPDrawingText& text) {
      textDialogs.push_back(text.Name);
      text.Text = "Въезд";
      return true;
    };
    SheetOnPlan::SetUp();
  }

  QTreeWidgetItem* Root() const { return form->TreeView1->topLevelItem(0); }
};

TEST_F(EditorWindowTest, OpensOnThePlanListedAmongTheWorldsViews) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Подготовка печати");
  EXPECT_NE(std::find(world.MirrorWindows.begin(), world.MirrorWindows.end(), form.data()), world.MirrorWindows.end());
  EXPECT_EQ(shell.chooserRefills, 1);
  ASSERT_EQ(form->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0).toStdString(), "Макет");
  EXPECT_EQ(form->TreeView1->currentItem(), Root());
  const TGDIPPlot& sheet = *form->Editor.Sheet();
  EXPECT_EQ(form->StatusPanel2->text().toStdString(),
            "Полный размер: " + std::to_string(sheet.AllImageRect.Width) + " x " +
                std::to_string(sheet.AllImageRect.Height) + " точек");
  EXPECT_TRUE(Button(form->Refresh)->isVisible());
  EXPECT_TRUE(Button(form->AddLegend)->isVisible());
  EXPECT_FALSE(form->Image1->Image.isNull());
  testsupport::KeepGrab(*form, "sheet-editor");
  form->close();
  QApplication::processEvents();
  EXPECT_TRUE(world.MirrorWindows.empty());
  EXPECT_EQ(shell.chooserRefills, 2);
}

// A tool button's tooltip is its short hint and the status line takes the long one; the bar that
// divides them in the hint never shows, and every caption is in Russian.
TEST_F(EditorWindowTest, ToolButtonsShowTheirShortHintAndTheStatusLineTheLongOne) {
  EXPECT_EQ(Button(form->FileSaveAs1)->toolTip().toStdString(), "Сохранить в файл");
  EXPECT_EQ(form->FileSaveAs1->statusTip().toStdString(),
            "Сохранение в файл графического формата (растр или вектор: SVG, PDF)");
  EXPECT_EQ(form->FileSaveAs1->text().toStdString(), "Сохранить в файл");
  for (QAction* action : form->findChildren<QAction*>()) {
    SCOPED_TRACE(action->objectName().toStdString());
    EXPECT_FALSE(action->toolTip().contains('|')) << action->toolTip().toStdString();
    EXPECT_FALSE(action->statusTip().contains('|')) << action->statusTip().toStdString();
    EXPECT_FALSE(action->text().contains(QRegularExpression("[A-Za-z]{3,}"))) << action->text().toStdString();
    if (QWidget* button = form->ToolBar1->widgetForAction(action)) EXPECT_FALSE(button->toolTip().contains('|'));
  }
}

// The inspector's icons show a letter of their command; the mouse over one shows the command's
// hint, never a raw "short|long" text or an internal name.
TEST_F(EditorWindowTest, TheInspectorsLetterIconsShowTheirCommandsHints) {
  // The group of the user's texts, made with the first text, has the font row.
  form->Editor.AddNewText({50, 25, 0}).Text = "Въезд";
  form->FillGuide();
  QTreeWidgetItem* node = Root()->child(Root()->childCount() - 1);
  const QRect cell = form->TreeView1->visualItemRect(node);
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
  ValueListEditor& inspector = *form->ValueListEditor1;
  ASSERT_GE(inspectortest::InspectorLine(inspector, "Шрифт"), 0);
  EXPECT_EQ(inspectortest::HoverInspectorIcon(inspector, "Шрифт", 0, 0, 1).toStdString(), "Шрифт");
  for (QAction* command : {form->SetFont, form->SetTextProps, form->RepaintForm, form->RefillGuide,
                           form->SaveStamp, form->OpenStamp, form->SavePlaneTemplate}) {
    SCOPED_TRACE(command->objectName().toStdString());
    EXPECT_FALSE(command->text().contains(QRegularExpression("[A-Za-z]"))) << command->text().toStdString();
    EXPECT_FALSE(command->toolTip().isEmpty());
    EXPECT_FALSE(command->toolTip().contains('|'));
  }
  EXPECT_EQ(form->SaveStamp->toolTip().toStdString(), "Сохранить штамп");
}

TEST_F(EditorWindowTest, AddTextWaitsForAReleaseOnThePageAndOpensTheTextDialog) {
  QTest::mouseClick(Button(form->AddText), Qt::LeftButton);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::IBeamCursor);
  // Beside the page: still armed.
  const TGPRect& page = form->Editor.Sheet()->AllImageRect;
  ASSERT_LT(page.X + page.Width + 5, form->Image1->width()) << "the view shows room beside the page";
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(form->Image1->width() - 3, 5));
  EXPECT_TRUE(textDialogs.empty());
  EXPECT_EQ(form->Editor.ActiveOp, editor::TPlotOperations::pAddText);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, ImagePointOf({40, 20, 0}));
  ASSERT_EQ(textDialogs.size(), 1U);
  EXPECT_EQ(form->Editor.ActiveOp, editor::TPlotOperations::pDefault);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::ArrowCursor);
  const std::vector<std::string> top = NodeTexts(Root());
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.back(), "Пользовательские тексты");
  auto* texts = dynamic_cast<TGPDrawingTextGroup*>(form->Editor.Sheet()->Items.back().get());
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->Childs.size(), 1U);
  auto* text = dynamic_cast<TGPDrawingText*>(texts->Childs[0].get());
  EXPECT_EQ(text->Text, "Въезд");
  EXPECT_NEAR(text->Position.x, 40, 0.5);
  EXPECT_NEAR(text->Position.y, 20, 0.5);
  // A middle-button release with Add legend armed places nothing.
  QTest::mouseClick(Button(form->AddLegend), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::MiddleButton, {}, ImagePointOf({50, 25, 0}));
  EXPECT_EQ(form->Editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  // A right-button release places it.
  QTest::mouseClick(form->Image1, Qt::RightButton, {}, ImagePointOf({50, 25, 0}));
  EXPECT_NE(form->Editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  EXPECT_EQ(NodeTexts(Root()).back(), "Легенда #1");
  testsupport::KeepGrab(*form, "sheet-editor-added");
}

// The rows of the image where it shows the page's bottom margin, below the map's frame.
QRect BottomMargin(const TGDIPPlot& sheet) {
  const int top = sheet.BorderRect.Y + sheet.BorderRect.Height + 1;
  return {sheet.AllImageRect.X, top, sheet.AllImageRect.Width, sheet.AllImageRect.Y + sheet.AllImageRect.Height - top};
}

// How many pixels of the rectangle differ between two pictures.
int Differing(const QImage& a, const QImage& b, const QRect& where) {
  int count = 0;
  for (int y = std::max(where.top(), 0); y <= where.bottom() && y < a.height() && y < b.height(); ++y)
    for (int x = std::max(where.left(), 0); x <= where.right() && x < a.width() && x < b.width(); ++x)
      count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return count;
}

TEST_F(EditorWindowTest, ALegendAndAScaleBarArePlacedAndShownInTheMarginOutsideTheMap) {
  // A scheme of three colours for the legend to show.
  auto shell = std::make_unique<platform::FakeShellServices>();
  platform::TColorSheme scheme;
  scheme.ColorSheme = {0x00FF00, 0x00FFFF, 0x0000FF};
  scheme.ColorShemeMinValue = 40;
  scheme.ColorShemeStep = 5;
  shell->Schemes().push_back(scheme);
  const platform::ScopedShellServices schemes(std::move(shell));
  const TGDIPPlot& sheet = *form->Editor.Sheet();
  const QRect margin = BottomMargin(sheet);
  ASSERT_GT(margin.height(), 8) << "the page has a bottom margin";
  const struct {
    QAction* command;
    const char* name;
  } cases[] = {{form->AddLegend, "Легенда #1"}, {form->AddScale, "Шкала #1"}};
  int column = margin.left() + 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage before = form->Image1->Image;
    QTest::mouseClick(Button(c.command), Qt::LeftButton);
    const QPoint at(column, margin.top() + 2);
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, at);
    EXPECT_EQ(form->Editor.ActiveOp, editor::TPlotOperations::pDefault) << "placed at the first release";
    ASSERT_NE(form->Editor.Sheet()->GetItemByName(c.name), nullptr);
    EXPECT_GT(Differing(before, form->Image1->Image, margin), 50) << "drawn in the margin, not cut at the frame";
    column += 200;
  }
  testsupport::KeepGrab(*form, "sheet-editor-margin");
}

// A click near the page's lower right corner places the legend where the whole of it keeps to the
// page; its title names the unit of the world's active field.
TEST_F(EditorWindowTest, ALegendPlacedNearThePagesCornerKeepsToThePageAndNamesItsUnit) {
  auto shell = std::make_unique<platform::FakeShellServices>();
  platform::TColorSheme scheme;
  for (int k = 0; k < 10; ++k) scheme.ColorSheme.push_back(0x00FF00 + k);
  scheme.ColorShemeMinValue = 40;
  scheme.ColorShemeStep = 5;
  shell->Schemes().push_back(scheme);
  const platform::ScopedShellServices schemes(std::move(shell));
  auto field = std::make_unique<TDelone>();
  field->DataFieldType = kFieldNoise;
  field->ValuesNames = NoiseFieldSeriesNames();
  field->CurValueIndex = 0;
  world.ActiveDelone = field.get();
  world.DeloneList.push_back(std::move(field));
  const TGPRect& page = form->Editor.Sheet()->AllImageRect;
  const QPoint corner(page.X + page.Width - 4, std::min(page.Y + page.Height, form->Image1->height()) - 4);
  QTest::mouseClick(Button(form->AddLegend), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, corner);
  auto* legend = dynamic_cast<TGPDrawingLegend*>(form->Editor.Sheet()->GetItemByName("Легенда #1"));
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->TitleText, "дБ(А)");
  EXPECT_TRUE(legend->HasTitle);
  const TGPRect frame = legend->BoundRect;
  ASSERT_GT(frame.Width, 0) << "drawn";
  EXPECT_GE(frame.X, page.X);
  EXPECT_GE(frame.Y, page.Y);
  EXPECT_LE(frame.X + frame.Width, page.X + page.Width) << "not past the page's right edge";
  EXPECT_LE(frame.Y + frame.Height, page.Y + page.Height) << "not past the page's bottom";
  EXPECT_GE(frame.X + frame.Width, page.X + page.Width - 4) << "as near the click as the page lets it";
  testsupport::KeepGrab(*form, "sheet-editor-legend-corner");
}

TEST_F(EditorWindowTest, APersonsTextIsNotCutAtTheMapsFrame) {
  const TGDIPPlot& sheet = *form->Editor.Sheet();
  const QRect margin = BottomMargin(sheet);
  // A text standing on the map's lower edge, running down into the margin.
  TGPDrawingText& text = form->Editor.AddNewText({10, 0.5, 0});
  text.Text = "Жилая застройка";
  form->DrawToForm();
  const QImage with = form->Image1->Image;
  text.visible = false;
  form->DrawToForm();
  EXPECT_GT(Differing(with, form->Image1->Image, margin), 20) << "the text goes on below the frame";
}

TEST_F(EditorWindowTest, TheCalloutToolPutsAnArrowAtTheClickAndItsTextBesideIt) {
  QAction* callout = form->AddCallout;
  ASSERT_NE(callout, nullptr);
  ASSERT_TRUE(Button(callout)->isVisible());
  const QImage before = form->Image1->Image;
  QTest::mouseClick(Button(callout), Qt::LeftButton);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::CrossCursor);
  const QPoint at = ImagePointOf({30, 20, 0});
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, at);
  ASSERT_EQ(textDialogs.size(), 1U) << "the text is asked for";
  EXPECT_EQ(form->Editor.ActiveOp, editor::TPlotOperations::pDefault);
  auto* texts = dynamic_cast<TGPDrawingTextGroup*>(form->Editor.Sheet()->Items.back().get());
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->Childs.size(), 1U);
  auto* arrow = dynamic_cast<TGPDrawingTextArrow*>(texts->Childs[0].get());
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Text, "Въезд");
  EXPECT_NEAR(arrow->StartPoint.x, 30, 0.5);
  EXPECT_NEAR(arrow->StartPoint.y, 20, 0.5);
  EXPECT_GT(arrow->EndPoint.x, arrow->StartPoint.x);
  EXPECT_GT(arrow->EndPoint.y, arrow->StartPoint.y);
  EXPECT_EQ(NodeTexts(Root()).back(), "Пользовательские тексты");
  // The leader is drawn from the point towards the text: halfway there it shows.
  const QPoint middle = (at + ImagePointOf(arrow->EndPoint)) / 2;
  EXPECT_GT(Differing(before, form->Image1->Image, QRect(middle - QPoint(3, 3), QSize(7, 7))), 0);
  testsupport::KeepGrab(*form, "sheet-editor-callout");
}

TEST_F(EditorWindowTest, TheStateIconHidesAndShowsTheItemAndDeleteAsks) {
  form->Editor.AddNewLegend({50, 25, 0});
  form->FillGuide();
  QTreeWidgetItem* node = Root()->child(Root()->childCount() - 1);
  TCustomDrawingItem* legend = form->Editor.Sheet()->GetItemByName("Легенда #1");
  const QRect cell = form->TreeView1->visualItemRect(node);
  const QPoint icon(cell.left() + 6, cell.center().y());
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, icon);
  EXPECT_FALSE(legend->visible);
  EXPECT_EQ(node->data(0, Qt::UserRole + 1).toInt(), editor::kStateHidden);
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, icon);
  EXPECT_TRUE(legend->visible);
  // A click on the text selects, without toggling.
  QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
  EXPECT_TRUE(legend->visible);
  EXPECT_EQ(form->Editor.Selection, legend);
  EXPECT_TRUE(legend->selected);
  // Delete: No keeps it, Yes removes item and node.
  ui->QueueAnswer(platform::Answer::No);
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_NE(form->Editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  ui->QueueAnswer(platform::Answer::Yes);
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(form->Editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  EXPECT_NE(NodeTexts(Root()).back(), "Легенда #1");
  // The root selected: Delete asks nothing.
  const std::size_t asked = ui->Shown().size();
  form->TreeView1->setCurrentItem(Root());
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(ui->Shown().size(), asked);
}

TEST_F(EditorWindowTest, ZoomButtonsAndTheWheelChangeThePageWidth) {
  const int W = form->Editor.WholeWidth();
  QTest::mouseClick(Button(form->ZoomIn), Qt::LeftButton);
  EXPECT_EQ(form->Editor.WholeWidth(), static_cast<int>(W * 1.5));
  QTest::mouseClick(Button(form->ZoomOut), Qt::LeftButton);
  EXPECT_EQ(form->Editor.WholeWidth(), static_cast<int>(static_cast<int>(W * 1.5) / 1.5));
  const int before = form->Editor.WholeWidth();
  const QPoint at(50, 50);
  QWheelEvent wheel(at, form->Image1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->Image1, &wheel);
  EXPECT_EQ(form->Editor.WholeWidth(), static_cast<int>(before * 1.03));
  EXPECT_TRUE(form->Editor.Sheet()->isDraftDraw) << "a wheel step draws a draft";
  QTest::mouseMove(form->Image1, ImagePointOf({12.5, 30, 0}));
  EXPECT_FALSE(form->Editor.Sheet()->isDraftDraw) << "the next move draws in full";
  EXPECT_EQ(form->StatusPanel0->text().left(4).toStdString(), "x = ");
  QTest::mouseClick(Button(form->Zoom100), Qt::LeftButton);
  EXPECT_EQ(form->Editor.WholeWidth(), form->ScrollBox1->viewport()->width());
  EXPECT_FALSE(form->Editor.Sheet()->ViewPortSet);
}

}  // namespace

namespace {

TEST_F(EditorWindowTest, ExportsTheSheetUnderTheChosenFormatsName) {
  testsupport::TempDir dir;
  form->SaveDialog1 = [&dir]() -> std::optional<TGDIPTestsForm::TExportChoice> {
    return TGDIPTestsForm::TExportChoice{(dir / "plan.jpeg").string(), 3};
  };
  std::vector<std::string> shownWidths;
  form->RunImgParams = [&](TImgParamsForm& dialog) {
    shownWidths.push_back(dialog.WidthEdit->text().toStdString());
    EXPECT_TRUE(dialog.CheckBox1->isHidden());
    EXPECT_FALSE(dialog.DPIPanel->isHidden());
    EXPECT_TRUE(dialog.JPEGPanel->isHidden());
    dialog.WidthEdit->setFocus();
    dialog.WidthEdit->selectAll();
    QTest::keyClicks(dialog.WidthEdit, "300");
    return true;
  };
  const int W0 = form->Editor.WholeWidth();
  form->FileSaveAs1->trigger();
  ASSERT_EQ(shownWidths, std::vector<std::string>{std::to_string(W0)});
  // The extension typed chooses the format over the entry chosen.
  EXPECT_FALSE(std::filesystem::exists(dir / "plan.png"));
  ASSERT_TRUE(std::filesystem::exists(dir / "plan.jpeg"));
  QImageReader written(QString::fromStdString((dir / "plan.jpeg").string()));
  EXPECT_EQ(written.format().toStdString(), "jpeg");
  EXPECT_EQ(written.read().width(), 300);
  EXPECT_EQ(form->Editor.WholeWidth(), W0);
  EXPECT_TRUE(ui->Messages().empty());
  // Into a folder that is not there.
  form->SaveDialog1 = [&dir]() -> std::optional<TGDIPTestsForm::TExportChoice> {
    return TGDIPTestsForm::TExportChoice{(dir / "missing" / "plan").string(), 6};
  };
  form->FileSaveAs1->trigger();
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{editor::kFileNotSaved}));
}

TEST_F(EditorWindowTest, PrintsThroughTheSettingsAndThePreview) {
  auto printer = std::make_shared<drawing::RecordingPrinterSink>(4800, 8000, 600);
  form->PrintDialog1 = [printer] { return printer; };
  form->RunPrintSettings = [](TPlotPrintDlgForm& settings) {
    settings.UseScaleRB->setChecked(true);
    settings.ScaleEdit->setText("200");
    return true;
  };
  std::vector<std::string> previews;
  form->RunPreview = [&](TPrintPreviewForm& preview) {
    previews.push_back(preview.SizeLabel->text().toStdString() + "; " + preview.PagesLabel->text().toStdString());
    EXPECT_FALSE(preview.Preview.isNull());
    return true;
  };
  const int W0 = form->Editor.WholeWidth();
  QTest::mouseClick(Button(form->Print), Qt::LeftButton);
  EXPECT_EQ(previews, std::vector<std::string>{"203 x 338 мм; 3"});
  EXPECT_EQ(printer->Pages().size(), 3U);
  EXPECT_EQ(form->Editor.WholeWidth(), W0);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(EditorWindowTest, TheClipboardCopyAfterAWheelZoomIsTheFullPicture) {
  // A filled area: the draft drawing leaves fills out.
  auto& area = MakeDrawingItem<TDrawingSimplePolygonsSet>(*form->Editor.Sheet(), nullptr);
  area.visible = true;
  area.BrushColor = 0x00FF00;
  area.Polygons = {{{10, 10, 0}, {60, 10, 0}, {60, 40, 0}, {10, 40, 0}}};
  form->DrawToForm();
  const QPoint at(50, 50);
  QWheelEvent wheel(at, form->Image1->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->Image1, &wheel);
  ASSERT_TRUE(form->Editor.Sheet()->isDraftDraw);
  QImage full;
  form->Editor.Sheet()->isDraftDraw = false;
  form->Editor.Sheet()->DrawToTImageViewPort(full, form->Image1->width(), form->Image1->height());
  form->Editor.Sheet()->isDraftDraw = true;
  ASSERT_NE(form->Image1->Image.convertToFormat(QImage::Format_ARGB32), full.convertToFormat(QImage::Format_ARGB32))
      << "the draft lacks what the full picture has";
  QTest::mouseClick(Button(form->DoPrintScreen), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32),
            full.convertToFormat(QImage::Format_ARGB32));
}

}  // namespace

namespace {

void SendMove(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

TEST_F(EditorWindowTest, AClickSelectsATextAndADragMovesIt) {
  TGPDrawingText& text = form->Editor.AddNewText({40, 20, 0});
  text.Text = "Въезд";
  form->FillGuide();
  form->DrawToForm();
  ASSERT_GE(text.BoundPoly.size(), 4U) << "drawn";
  TXYZ centre{};
  for (const TXYZ& p : text.BoundPoly) centre = {centre.x + p.x / text.BoundPoly.size(), centre.y + p.y / text.BoundPoly.size(), 0};
  const TGPPoint page = form->Editor.Sheet()->PlaneToPage(centre);
  const QPoint at(page.X, page.Y);
  SendMove(form->Image1, at, Qt::NoButton);
  EXPECT_EQ(form->Editor.Selection, &text);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::PointingHandCursor);
  // Pressed and released in place: selected in the tree, not moved.
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at);
  EXPECT_EQ(form->TreeItem(), &text);
  EXPECT_TRUE(text.selected);
  EXPECT_DOUBLE_EQ(text.Position.x, 40);
  // Dragged 30 pixels right.
  SendMove(form->Image1, at, Qt::NoButton);
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
  SendMove(form->Image1, at + QPoint(15, 0), Qt::LeftButton);
  SendMove(form->Image1, at + QPoint(30, 0), Qt::LeftButton);
  EXPECT_FALSE(form->Image1->SelectionPoints.isEmpty()) << "the outline follows the pointer";
  EXPECT_DOUBLE_EQ(text.Position.x, 40) << "a text moves at the release";
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at + QPoint(30, 0));
  const double SK = form->Editor.Sheet()->SK;
  EXPECT_NEAR(text.Position.x, 40 + 30 / SK, 1e-6);
  EXPECT_NEAR(text.Position.y, 20, 1e-6);
  EXPECT_TRUE(form->Image1->SelectionPoints.isEmpty());
  // Dragging the empty sheet pans the view and moves nothing.
  SendMove(form->Image1, QPoint(5, 5), Qt::NoButton);
  EXPECT_EQ(form->Image1->cursor().shape(), Qt::ArrowCursor);
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, QPoint(5, 5));
  SendMove(form->Image1, QPoint(25, 15), Qt::LeftButton);
  EXPECT_TRUE(form->Editor.Sheet()->ViewPortSet);
  EXPECT_EQ(form->Editor.Sheet()->ViewPort.X, -20);
  EXPECT_EQ(form->Editor.Sheet()->ViewPort.Y, -10);
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, QPoint(25, 15));
  EXPECT_FALSE(form->Editor.Sheet()->isDraftDraw) << "the release draws in full";
  EXPECT_NEAR(text.Position.x, 40 + 30 / SK, 1e-6);
}

TEST_F(EditorWindowTest, ADragOfAScaleBarShowsItsRectangleFollowingThePointer) {
  TGPDrawingScale& scale = form->Editor.AddNewScale({20, 10, 0});
  form->FillGuide();
  form->DrawToForm();
  ASSERT_GT(scale.BoundRect.Width, 0) << "drawn";
  const QPoint at(scale.BoundRect.X + scale.BoundRect.Width / 2, scale.BoundRect.Y + scale.BoundRect.Height / 2);
  SendMove(form->Image1, at, Qt::NoButton);
  ASSERT_EQ(form->Editor.Selection, &scale);
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
  EXPECT_EQ(form->Image1->SelectionRect,
            QRect(scale.BoundRect.X, scale.BoundRect.Y, scale.BoundRect.Width, scale.BoundRect.Height));
  const QRect pressed = form->Image1->SelectionRect;
  SendMove(form->Image1, at + QPoint(30, 0), Qt::LeftButton);
  EXPECT_EQ(form->Image1->SelectionRect.size(), pressed.size());
  EXPECT_NEAR(form->Image1->SelectionRect.left(), pressed.left() + 30, 1) << "the rectangle follows the pointer";
  EXPECT_EQ(scale.BoundRect.X, form->Image1->SelectionRect.left()) << "the next hover finds it where it is";
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at + QPoint(30, 0));
  EXPECT_TRUE(form->Image1->SelectionRect.isNull());
}

// ---- The inspector of the window ----------------------------------------------------------------

using inspectortest::InspectorLine;
using inspectortest::TypeIntoInspector;

void ClickNodeText(QTreeWidget& tree, QTreeWidgetItem* node) {
  const QRect cell = tree.visualItemRect(node);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
}

TEST_F(EditorWindowTest, TheInspectorShowsTheSheetOrTheChosenItemAndItsEditsRedrawThePage) {
  ValueListEditor& inspector = *form->ValueListEditor1;
  EXPECT_EQ(inspector.horizontalHeaderItem(0)->text(), "Наименование");
  EXPECT_EQ(inspector.horizontalHeaderItem(1)->text(), "Величина");
  EXPECT_EQ(inspector.RowCount(), 0) << "opened with nothing chosen";
  // The root holds the sheet: its margins, with every item unselected.
  ClickNodeText(*form->TreeView1, Root());
  EXPECT_GE(InspectorLine(inspector, "Поля макета, мм"), 0);
  EXPECT_EQ(form->Editor.Selection, nullptr);

  QTest::mouseClick(Button(form->AddScale), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, ImagePointOf({20, 10, 0}));
  auto* scale = dynamic_cast<TGPDrawingScale*>(form->Editor.Sheet()->GetItemByName("Шкала #1"));
  ASSERT_NE(scale, nullptr);
  ClickNodeText(*form->TreeView1, Root()->child(Root()->childCount() - 1));
  EXPECT_EQ(form->Editor.Selection, scale);
  EXPECT_TRUE(scale->selected);
  ASSERT_GE(InspectorLine(inspector, "Длина линейки, м"), 0);
  const QImage before = form->Image1->Image.copy();
  TypeIntoInspector(inspector, "Длина линейки, м", "40");
  EXPECT_DOUBLE_EQ(scale->LineWidth, 40);
  EXPECT_NE(form->Image1->Image, before) << "the edit redraws the page";
  testsupport::KeepGrab(*form, "sheet-editor-inspector");

  // Back on the root: the sheet's rows, the scale stays chosen but unselected.
  ClickNodeText(*form->TreeView1, Root());
  EXPECT_GE(InspectorLine(inspector, "Поля макета, мм"), 0);
  EXPECT_EQ(form->Editor.Selection, scale);
  EXPECT_FALSE(scale->selected);
  // A deleted item leaves the inspector empty.
  ClickNodeText(*form->TreeView1, Root()->child(Root()->childCount() - 1));
  ui->QueueAnswer(platform::Answer::Yes);
  QTest::keyClick(form->TreeView1, Qt::Key_Delete);
  EXPECT_EQ(form->Editor.Sheet()->GetItemByName("Шкала #1"), nullptr);
  EXPECT_EQ(inspector.RowCount(), 0);
  EXPECT_EQ(form->Editor.Selection, nullptr);
}

TEST_F(EditorWindowTest, ADoubleClickOnATitleBlockZoneOpensTheTextDialogOnItsText) {
  TGDIPPlot& sheet = *form->Editor.Sheet();
  auto& stamp = MakeDrawingItem<TGPHorizGostStamp>(sheet, nullptr);
  form->FillGuide();
  form->DrawToForm();
  std::vector<const TGPDrawingText*> edited;
  form->RunTextDialog = [&edited](TGPDrawingText& text) {
    edited.push_back(&text);
    return true;
  };
  // Off the title block a double click does nothing.
  QTest::mouseMove(form->Image1, ImagePointOf({90, 45, 0}));
  QTest::mouseDClick(form->Image1, Qt::LeftButton, {}, ImagePointOf({90, 45, 0}));
  EXPECT_TRUE(edited.empty());
  // The middle of a zone on the page, and the first zone that holds it.
  const auto holds = [&stamp](int zone, const TXYZ& p) {
    const TStampZone& z = stamp.Zones[static_cast<std::size_t>(zone)];
    return std::min(z.LeftTop.x, z.RightBottom.x) <= p.x && p.x <= std::max(z.LeftTop.x, z.RightBottom.x) &&
           std::min(z.LeftTop.y, z.RightBottom.y) <= p.y && p.y <= std::max(z.LeftTop.y, z.RightBottom.y);
  };
  TXYZ middle{};
  int first = -1;
  for (int zone = kStampZonesCount - 1; zone >= 0 && first < 0; --zone) {
    const TStampZone& z = stamp.Zones[static_cast<std::size_t>(zone)];
    middle = {(z.LeftTop.x + z.RightBottom.x) / 2, (z.LeftTop.y + z.RightBottom.y) / 2, 0};
    if (middle.x < 1 || middle.x > 99 || middle.y < 1 || middle.y > 49) continue;
    for (int k = 0; k < kStampZonesCount && first < 0; ++k)
      if (holds(k, middle)) first = k;
  }
  ASSERT_GE(first, 0) << "a zone of the title block lies on the page";
  // The whole page in view: on a plan the plane is the world's.
  QTest::mouseClick(Button(form->Zoom100), Qt::LeftButton);
  const QPoint at = ImagePointOf(middle);
  QTest::mouseMove(form->Image1, at);
  EXPECT_EQ(form->Editor.Selection, &stamp);
  EXPECT_EQ(stamp.ZoneIndex, first);
  QTest::mouseDClick(form->Image1, Qt::LeftButton, {}, at);
  ASSERT_EQ(edited.size(), 1U);
  EXPECT_EQ(edited[0], stamp.Zones[static_cast<std::size_t>(first)].Text.get());
}

}  // namespace

// ---- The editor with its own dialogs, as a person meets it -----------------------------------------

namespace {

// Acts on the modal dialog of that class once it shows (the click that opens it runs next).
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> step) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    step(*dialog);
  });
  timer->start();
}

// The program's current folder for the lifetime of this object.
class StartedIn {
 public:
  explicit StartedIn(const std::filesystem::path& folder) : was_(QDir::currentPath()) {
    QDir::setCurrent(QString::fromStdString(folder.string()));
  }
  ~StartedIn() { QDir::setCurrent(was_); }
  StartedIn(const StartedIn&) = delete;
  StartedIn& operator=(const StartedIn&) = delete;

 private:
  QString was_;
};

// The text dialog answered: the text typed, OK.
void TypeTheText(const char* text) {
  WhenShown<TPlotTextDLGForm>([text](TPlotTextDLGForm& dialog) {
    QTest::keyClicks(dialog.Memo1, text);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  });
}

// How many dark pixels (text, lines) the rectangle of the picture holds.
int DarkPixels(const QImage& picture, const QRect& where) {
  int count = 0;
  for (int y = std::max(where.top(), 0); y <= where.bottom() && y < picture.height(); ++y)
    for (int x = std::max(where.left(), 0); x <= where.right() && x < picture.width(); ++x)
      count += QColor(picture.pixel(x, y)).lightness() < 128 ? 1 : 0;
  return count;
}

// The window on a plan, with none of its dialogs replaced.
struct SheetEditorByHand : SheetOnPlan {
  void SetUp() override {
    form->resize(900, 600);
    SheetOnPlan::SetUp();
  }

  const TGDIPPlot& Sheet() const { return *form->Editor.Sheet(); }
  TGPDrawingText* LastUserText() const {
    for (const auto& item : Sheet().Items)
      if (auto* texts = dynamic_cast<TGPDrawingTextGroup*>(item.get());
          texts != nullptr && !texts->Childs.empty())
        return dynamic_cast<TGPDrawingText*>(texts->Childs.back().get());
    return nullptr;
  }
  // The image point in the middle of a text as last drawn.
  QPoint MiddleOf(const TGPDrawingText& text) const {
    TXYZ centre{};
    const TAXYZ& poly = text.BoundPoly;
    for (std::size_t k = 0; k + 1 < poly.size(); ++k)
      centre = {centre.x + poly[k].x / (poly.size() - 1), centre.y + poly[k].y / (poly.size() - 1), 0};
    const TGPPoint page = Sheet().PlaneToPage(centre);
    return {page.X, page.Y};
  }
  void Drag(const QPoint& from, const QPoint& to) {
    SendMove(form->Image1, from, Qt::NoButton);
    QTest::mousePress(form->Image1, Qt::LeftButton, {}, from);
    SendMove(form->Image1, (from + to) / 2, Qt::LeftButton);
    SendMove(form->Image1, to, Qt::LeftButton);
    QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, to);
  }
};

TEST_F(SheetEditorByHand, AddTextPlacesATextInTheMarginBelowTheMap) {
  const QRect margin = BottomMargin(Sheet());
  ASSERT_GT(margin.height(), 20) << "the page has a bottom margin";
  const QImage blank = form->Image1->Image.copy();
  TypeTheText("Vyezd");
  QTest::mouseClick(Button(form->AddText), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(margin.left() + 60, margin.top() + 6));
  TGPDrawingText* text = LastUserText();
  ASSERT_NE(text, nullptr) << "a click in the margin places the text";
  EXPECT_EQ(text->Text, "Vyezd");
  EXPECT_EQ(form->Editor.ActiveOp, editor::TPlotOperations::pDefault);
  EXPECT_LT(text->Position.y, Sheet().BBox2D[0].y) << "below the map";
  EXPECT_GT(Differing(blank, form->Image1->Image, margin), 20) << "drawn in the margin";
  testsupport::KeepGrab(*form, "sheet-editor-margin-text");
}

// A text chosen with a click and dragged from the map into the margin stays on the screen, and the
// file saved under a name typed with ".pdf" (the PNG entry chosen in the dialog) is a PDF that
// shows it there.
TEST_F(SheetEditorByHand, AChosenTextDraggedIntoTheMarginStaysOnScreenAndInThePdfSavedUnderItsTypedName) {
  const QRect margin = BottomMargin(Sheet());
  const QImage blank = form->Image1->Image.copy();
  TypeTheText("Vyezd");
  QTest::mouseClick(Button(form->AddText), Qt::LeftButton);
  QTest::mouseClick(form->Image1, Qt::LeftButton, {}, ImagePointOf({40, 8, 0}));
  TGPDrawingText* text = LastUserText();
  ASSERT_NE(text, nullptr);
  // Chosen with a click, then dragged down below the map's frame.
  const QPoint at = MiddleOf(*text);
  SendMove(form->Image1, at, Qt::NoButton);
  QTest::mousePress(form->Image1, Qt::LeftButton, {}, at);
  QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, at);
  ASSERT_TRUE(text->selected);
  const QPoint into(at.x(), margin.top() + margin.height() / 2);
  Drag(at, into);
  EXPECT_LT(text->Position.y, Sheet().BBox2D[0].y);
  EXPECT_GT(Differing(blank, form->Image1->Image, margin), 20) << "the chosen text shows in the margin";
  testsupport::KeepGrab(*form, "sheet-editor-dragged-text");

  testsupport::TempDir dir;
  const std::filesystem::path typed = dir / "sheet1.pdf";
  // The program started in the test's folder.
  const StartedIn folder(dir.Path());
  // Qt's file dialog opens in the folder it last visited, which an earlier dialog of the same test
  // program may have left behind: the person types the whole path of the file.
  WhenShown<QFileDialog>([typed](QFileDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QString::fromStdString(typed.string()));
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    WhenShown<TImgParamsForm>(
        [](TImgParamsForm& sizes) { QTest::mouseClick(sizes.BitBtn1, Qt::LeftButton); });
    ASSERT_TRUE(testsupport::ClickUntilClosed(dialog, buttons->button(QDialogButtonBox::Save)));
  });
  QTest::mouseClick(Button(form->FileSaveAs1), Qt::LeftButton);
  ASSERT_TRUE(std::filesystem::exists(typed)) << "written under the name typed";
  EXPECT_FALSE(std::filesystem::exists(dir / "sheet1.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sheet1.pdf.png"));
  EXPECT_TRUE(ui->Messages().empty());
  // Read by poppler at the page's own resolution: the text is in the margin.
  QProcess pdftoppm;
  pdftoppm.start("pdftoppm",
                 {"-png", "-singlefile", "-r", QString::number(Sheet().CurDPI),
                  QString::fromStdString(typed.string()), QString::fromStdString((dir / "page").string())});
  ASSERT_TRUE(pdftoppm.waitForFinished(60000));
  ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
  const QImage page(QString::fromStdString((dir / "page.png").string()));
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(page.width(), Sheet().AllImageRect.Width, 2);
  // A few rows below the frame's line, which is drawn on the margin's edge.
  EXPECT_GT(DarkPixels(page, margin.adjusted(0, 4, 0, 0)), 20) << "the text is printed below the map's frame";
}

}  // namespace
