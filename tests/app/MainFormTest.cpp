#include "app/main.h"

#include <gtest/gtest.h>

#include <QApplication>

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
  progress.Init("Расчёт поля", 5, 2);
  progress.Show();
  progress.SetPGVal(5);
  EXPECT_FALSE(progress.BreakCalc());
  progress.Close();
}
