// The risk window of a calculation point driven as a person would: the value list, the model's
// inputs, the step unit and count, the table with Ctrl+C, reading what the widgets show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>

#include "factors/ui/FactorWindowGrab.h"
#include "factors/ui/MicRisk.h"
#include "noise/model/NoiseLib.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "support/Patience.h"

namespace {

// Operates the risk window with simulated mouse and keyboard input and compares what its widgets
// show with the models behind them. The fixture gives a calculation point a day level only, binds
// it to the form, runs both calculations and shows the window. One page lists the direct models
// with an editor for the inputs of the selected one; the other shows the recursive risks step by
// step as a table and a chart. Messages go to a scripted user interaction, so tests can count
// them.
class RiskWindow : public ::testing::Test {
 protected:
  RiskWindow() {
    auto person = std::make_unique<platform::ScriptedUserInteraction>();
    scripted = person.get();
    userInteraction = std::make_unique<platform::ScopedUserInteraction>(std::move(person));
    point.Lp.Day.La = 60;
    point.Lp.Night.La = 0;
    // The point has to be bound, with its levels set, before the two calculations, since they read
    // the levels from it.
    form.SetRiskMic(&point);
    form.CalcRecurseRisks();
    form.CalcOtherRisks();
    form.show();
    EXPECT_TRUE(testsupport::WaitUntilShown(&form));
  }
  // Returns the first match, or -1 if there is none. For the key OR, which two rows carry, it
  // finds the upper one.
  int RowOf(QTableWidget* list, const QString& key) const {
    for (int r = 0; r < list->rowCount(); ++r)
      if (list->item(r, 0)->text() == key) return r;
    return -1;
  }
  void ClickRow(QTableWidget* list, int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
    // table widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // Replaces the text of a value cell as a person does: double click, type, Tab.
  void TypeValue(QTableWidget* list, int row, const QString& text) {
    const QRect rect = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QLineEdit* editor = nullptr;
    // An editor closed earlier can still be a hidden child until Qt deletes it, so only a visible
    // one counts as the open editor.
    for (QLineEdit* line : list->viewport()->findChildren<QLineEdit*>())
      if (line->isVisible()) editor = line;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Tab commits the text to the cell and closes the editor, which sets off the recalculation.
    QTest::keyClick(editor, Qt::Key_Tab);
  }

  // The order of the members matters: the point is built on the world, and the form, declared
  // last, is destroyed first, while the point it shows and the user interaction still exist.
  TWorld world;
  TMicrofObj point{&world};
  platform::ScriptedUserInteraction* scripted = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  TMicRiskForm form;
};

TEST_F(RiskWindow, TheThresholdRisksOfAPointWithADayLevelOnly) {
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Расчёт риска"));
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet2);
  EXPECT_EQ(form.PageControl1->tabText(0), QStringLiteral("Агрегированный риск"));
  EXPECT_EQ(form.PageControl1->tabText(1), QStringLiteral("Пороговые риски"));
  // The day counts 16 hours of 24 and the night level of 0 adds next to nothing: 10 lg(16 * 10^6 /
  // 24) = 60 - 1.7609 = 58.2391.
  EXPECT_NEAR(form.Lden, 58.2391, 5e-5);
  QTableWidget* list = form.ModelsValueList;
  ASSERT_EQ(list->rowCount(), 8);
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Модель"));
  int orRows = 0;
  for (int r = 0; r < 8; ++r) orRows += list->item(r, 0)->text() == QStringLiteral("OR") ? 1 : 0;
  EXPECT_EQ(orRows, 2) << "two models are keyed OR";
  // Without a night level the sleep models show their values for no input, here the constant term
  // of the aircraft formula.
  EXPECT_EQ(list->item(RowOf(list, QStringLiteral("HSD_avia,%")), 1)->text(), QStringLiteral("18.147"));
  EXPECT_EQ(list->item(RowOf(list, QStringLiteral("HSD_rail,%")), 1)->text().left(4), QStringLiteral("11.3"));
  EXPECT_EQ(list->item(RowOf(list, QStringLiteral("HSD_auto,%")), 1)->text().left(4), QStringLiteral("20.8"));
  EXPECT_EQ(form.ModelNameLabel->text(), QStringLiteral("Название модели: Раздражение на шум"));
  EXPECT_EQ(form.ModelFormulaLabel->text(), QStringLiteral("Формула: R = 100 / (1 + exp(10.4 - 0.132*Lden))"));
  factorui::KeepGrab(form, "MicRiskThreshold");

  point.Lp.Night.La = 45;
  form.CalcOtherRisks();
  // At 45 dB the formula gives 18.147 - 0.956*45 + 0.0149*2025 = 18.147 - 43.02 + 30.1725 =
  // 5.2995. Setting the level back to 0 must then bring 18.147 again, which needs the old level
  // cleared before each calculation, because a silent model ignores a written 0.
  EXPECT_EQ(list->item(RowOf(list, QStringLiteral("HSD_avia,%")), 1)->text(), QStringLiteral("5.2995"));
  point.Lp.Night.La = 0;
  form.CalcOtherRisks();
  EXPECT_EQ(list->item(RowOf(list, QStringLiteral("HSD_avia,%")), 1)->text(), QStringLiteral("18.147"))
      << "the night level of the earlier result does not stay";
}

TEST_F(RiskWindow, TheMotilityModelListsItsInputsAndDropsANegativeAgeSilently) {
  QTableWidget* list = form.ModelsValueList;
  ClickRow(list, RowOf(list, QStringLiteral("М")));
  EXPECT_TRUE(form.ModelNameLabel->text().startsWith(QStringLiteral("Название модели: Беспокойство во сне")));
  QTableWidget* props = form.ModelPropsEditor;
  ASSERT_EQ(props->rowCount(), 2);
  EXPECT_EQ(props->item(0, 0)->text(), QStringLiteral("Lnight"));
  EXPECT_EQ(props->item(1, 0)->text(), QStringLiteral("Age"));
  const QString before = list->item(RowOf(list, QStringLiteral("М")), 1)->text();
  // A negative number and a text that is no number take different paths: the first is dropped
  // without a message, the second is reported once. In both cases the model keeps its last
  // accepted value, so the cell can show something the model does not hold.
  TypeValue(props, 1, QStringLiteral("-5"));
  EXPECT_EQ(form.CurModel->Properties()[1].Value, "0") << "Age unchanged";
  EXPECT_TRUE(scripted->Messages().empty()) << "no message";
  EXPECT_EQ(props->item(1, 1)->text(), QStringLiteral("-5")) << "the editor keeps the typed text";
  TypeValue(props, 1, QStringLiteral("40"));
  EXPECT_EQ(form.CurModel->Properties()[1].Value, "40");
  EXPECT_NE(list->item(RowOf(list, QStringLiteral("М")), 1)->text(), before) << "the value list follows";
  TypeValue(props, 1, QStringLiteral("forty"));
  ASSERT_EQ(scripted->Messages().size(), 1U) << "a text that is no number is told";
  EXPECT_EQ(form.CurModel->Properties()[1].Value, "40");

  // Selecting another model rebuilds the input list: two rows for the motility model become one.
  ClickRow(list, RowOf(list, QStringLiteral("HA,%")));
  ASSERT_EQ(props->rowCount(), 1);
  EXPECT_EQ(props->item(0, 0)->text(), QStringLiteral("Lden"));
}

TEST_F(RiskWindow, TwelveMonthsGiveAThirteenRowTableAFourLineChartAndCtrlCCopiesIt) {
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  ASSERT_EQ(form.PeriodTypeComboBox->count(), 5);
  EXPECT_EQ(form.PeriodTypeComboBox->itemText(0), QStringLiteral("год"));
  EXPECT_EQ(form.PeriodTypeComboBox->itemText(4), QStringLiteral("час"));
  EXPECT_EQ(form.PeriodSpinEdit->value(), 50);
  // 50 steps plus the header row, which is an ordinary row of the table model.
  EXPECT_EQ(form.RecurseStringGrid->model()->rowCount(), 51);

  form.PeriodTypeComboBox->setFocus();
  QTest::keyClick(form.PeriodTypeComboBox, Qt::Key_Down);
  ASSERT_EQ(form.PeriodTypeComboBox->currentText(), QStringLiteral("месяц"));
  form.PeriodSpinEdit->setFocus();
  // Selecting everything first makes the typed 12 replace the 50 instead of being inserted into
  // it; Return then commits the number.
  form.PeriodSpinEdit->selectAll();
  QTest::keyClicks(form.PeriodSpinEdit, QStringLiteral("12"));
  QTest::keyClick(form.PeriodSpinEdit, Qt::Key_Return);
  ASSERT_EQ(form.PeriodSpinEdit->value(), 12);

  QTableView* grid = form.RecurseStringGrid;
  const QAbstractItemModel& table = *grid->model();
  ASSERT_EQ(table.rowCount(), 13);
  ASSERT_EQ(table.columnCount(), 5);
  const auto shown = [&](int r, int c) { return table.index(r, c).data().toString(); };
  const char* header[] = {"t", "Rсл", "Rсс", "Rнс", "Rсумм.(сл,cc,нс)"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(shown(0, c), QString::fromUtf8(header[c]));
  EXPECT_EQ(shown(12, 0), QStringLiteral("12"));
  // Row 0 is the header and column 0 the step number, so cell (r, c) shows RecurseResults[c - 1][r
  // - 1]: cell (3, 2) is the second model after three steps.
  EXPECT_EQ(shown(3, 2).toStdString(), micrisk::RiskText(form.RecurseResults[1][2]));
  EXPECT_EQ(form.RecurseResults[0].size(), 12U);
  // The chosen unit has reached the models: one month is 1/12 of a year.
  EXPECT_EQ(form.Models.RecurseList()[0]->Ckoef(), 0.083333);

  const QList<QAbstractSeries*> series = form.RecurseChart->chart()->series();
  ASSERT_EQ(series.size(), 4);
  EXPECT_EQ(series[3]->name(), QStringLiteral("Rсумм.(сл,cc,нс)"));
  EXPECT_EQ(static_cast<QLineSeries*>(series[0])->count(), 12);
  QApplication::processEvents();
  factorui::KeepGrab(form, "MicRiskAggregated");

  // Cleared first, so text left from before cannot pass for the copy.
  QApplication::clipboard()->clear();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  const QStringList lines = copied.split(QStringLiteral("\r\n"));
  // The last row also ends with CR LF, so splitting yields one empty piece after the 13 rows.
  ASSERT_EQ(lines.size(), 14) << "13 rows, each ended by CR LF";
  EXPECT_EQ(lines[0], QStringLiteral("t\tRсл\tRсс\tRнс\tRсумм.(сл,cc,нс)"));
  EXPECT_TRUE(lines[12].startsWith(QStringLiteral("12\t")));
  EXPECT_EQ(lines[13], QString());
}

// A double click on the table copies the whole table as text; one on the chart copies the chart
// as a picture.
TEST_F(RiskWindow, DoubleClicksCopyTheTableAsTextAndTheChartAsAPicture) {
  form.PageControl1->setCurrentWidget(form.TabSheet1);
  // Setting the value from code has to rebuild the table just as typing does: three steps and the
  // header make four rows.
  form.PeriodSpinEdit->setValue(3);
  QApplication::processEvents();
  QTableView* grid = form.RecurseStringGrid;
  ASSERT_EQ(grid->model()->rowCount(), 4);
  QApplication::clipboard()->clear();
  const QRect cell = grid->visualRect(grid->model()->index(2, 1));
  // A person's double click: the first click, then the second.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5) << "4 rows, each ended by CR LF";
  EXPECT_EQ(lines[0], QStringLiteral("t\tRсл\tRсс\tRнс\tRсумм.(сл,cc,нс)"));
  EXPECT_EQ(lines[3].split('\t').value(1).toStdString(), micrisk::RiskText(form.RecurseResults[0][2]));
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());

  QApplication::clipboard()->clear();
  QWidget* chart = form.RecurseChart->viewport();
  // The chart view receives mouse events through its viewport, like the tables.
  QTest::mouseClick(chart, Qt::LeftButton, {}, chart->rect().center());
  QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->rect().center());
  const QImage picture = QApplication::clipboard()->image();
  ASSERT_FALSE(picture.isNull());
  // The picture has the size of the whole view as it is drawn on screen.
  EXPECT_EQ(picture.size(), form.RecurseChart->grab().size());
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(RiskWindow, WithoutAPointTheAggregatedRiskStaysEmpty) {
  TMicRiskForm lonely;
  lonely.SetRiskMic(nullptr);
  lonely.CalcRecurseRisks();
  // With no point there is not even a header row, unlike a table with results.
  EXPECT_EQ(lonely.RecurseStringGrid->model()->rowCount(), 0);
  EXPECT_TRUE(lonely.RecurseResults.empty());
  lonely.CalcOtherRisks();
  EXPECT_EQ(lonely.ModelsValueList->rowCount(), 8) << "the direct models with levels 0";
}

}  // namespace
