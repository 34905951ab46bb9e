#include "app/main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>

#include "app/QtUserInteraction.h"

TEST(MainForm, OpensWithTheProgramCaption) {
  TMainForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Тишеград 3D"));
}

TEST(MainForm, QtProgressRaisesMaximumAndStartsUncancelled) {
  TMainForm form;
  QtProgress progress(&form);
  auto* dialog = form.findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr) << "the progress window belongs to the main window";
  EXPECT_FALSE(dialog->isVisible());

  progress.Init("Расчёт поля", 5, 2);
  EXPECT_EQ(dialog->minimum(), 5);
  EXPECT_EQ(dialog->maximum(), 5) << "a maximum below the minimum is raised to it";
  EXPECT_EQ(dialog->value(), 5);
  EXPECT_EQ(dialog->labelText(), QString::fromUtf8("Расчёт поля"));
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Расчёт поля"));
  progress.Show();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(progress.BreakCalc());

  // The cancel button stops the run; the next run starts uncancelled again.
  dialog->cancel();
  EXPECT_TRUE(progress.BreakCalc());
  progress.Init("Расчёт точек", 0, 10);
  EXPECT_FALSE(progress.BreakCalc());
  EXPECT_EQ(dialog->maximum(), 10);
  progress.SetPGVal(7);
  EXPECT_EQ(dialog->value(), 7);
  progress.Close();
  EXPECT_FALSE(dialog->isVisible());
}

// The long imports let window events run while they change the model: only the progress window's
// stop button may act then, so the window holds the whole program while it is shown.
TEST(MainForm, QtProgressTakesTheInputOfTheWholeProgramWhileShown) {
  TMainForm form;
  form.show();
  QtProgress progress(&form);
  auto* dialog = form.findChild<QProgressDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  progress.Init("Добавление точек в модель", 0, 10);
  progress.Show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), dialog);
  progress.Close();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
