// The two dialogs that accompany the building of a draped field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "core/ui/PreCalcDlg.h"
#include "core/ui/WaitForDelone.h"

// Every choice the dialog shows can be chosen: the first stands chosen, a click takes another.
TEST(PreCalcDlg, OffersThreeChoicesThatCanEachBeChosenAndClosesWithOk) {
  TPreCalcDlgForm dlg;
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Параметры построения"));
  EXPECT_GE(dlg.width(), 371);  // more only when the fonts at hand need more room
  EXPECT_GE(dlg.height(), 109);
  // The layout settles only once the dialog is shown and its events are handled; the widths and
  // click points below depend on it.
  dlg.show();
  QApplication::processEvents();
  for (const QRadioButton* item : dlg.RadioGroup1->findChildren<QRadioButton*>())
    EXPECT_GE(item->width(), item->sizeHint().width()) << item->text().toStdString();
  EXPECT_EQ(dlg.RadioGroup1->title(), QString::fromUtf8("Выберите вариант действий"));
  const auto items = dlg.RadioGroup1->findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), QString::fromUtf8("рассчитать поле "));
  EXPECT_EQ(items[1]->text(), QString::fromUtf8("сохранить сетку, затем рассчитать поле"));
  EXPECT_EQ(items[2]->text(), QString::fromUtf8("только сохранить сетку"));
  EXPECT_EQ(dlg.ItemIndex(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(items[i]->isEnabled()) << i;
    // Clicks near the left edge, on the round mark, because a radio button reacts over its mark
    // and text and not over its whole width.
    QTest::mouseClick(items[i], Qt::LeftButton, {}, QPoint(8, items[i]->height() / 2));
    EXPECT_EQ(dlg.ItemIndex(), i);
  }

  // exec blocks in its own event loop, so the click on OK is queued beforehand and runs once that
  // loop starts. Without it the test would hang.
  QTimer::singleShot(0, dlg.BitBtn1, &QPushButton::click);
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  // The last click of the loop chose item 2, and closing the dialog must keep that choice
  // readable.
  EXPECT_EQ(dlg.ItemIndex(), 2);
}

// The notice is shown with show and not exec, so control returns at once and the calculation can
// go on behind it.
TEST(WaitForDelone, ShowsTheNoticeWithoutWaiting) {
  TWaitForDeloneForm notice;
  notice.show();
  QApplication::processEvents();
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(notice.windowTitle(), QString::fromUtf8("Поля"));
  EXPECT_EQ(notice.width(), 307);
  EXPECT_GE(notice.height(), 44);
  EXPECT_TRUE(notice.Label1->wordWrap());
  // The wrapped text needs a height that depends on the label's width, so this catches a cut-off
  // last line.
  EXPECT_GE(notice.Label1->height(), notice.Label1->heightForWidth(notice.Label1->width()));
  EXPECT_EQ(notice.Label1->font().pixelSize(), 13);
  EXPECT_EQ(notice.Label1->text(),
            QString::fromUtf8(
                "Производится построение расчётной сетки. Это действие может занять продолжительное время."));
  EXPECT_EQ(notice.palette().color(QPalette::Window), QColor(255, 251, 240));
  notice.close();
}
