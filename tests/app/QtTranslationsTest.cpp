// Qt's own Russian texts: the standard buttons of the program's message boxes say «Да», «Нет» and
// «Отмена».

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/QtTranslations.h"

namespace {

QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which) {
  return box.button(which)->text().remove('&');
}

TEST(QtTranslations, TheStandardButtonsOfAQuestionSayDaNetOtmena) {
  {
    QMessageBox english(QMessageBox::Question, "", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    ASSERT_EQ(ButtonText(english, QMessageBox::Yes), "Yes") << "Qt's own texts before the translation";
  }
  std::string failure;
  QTranslator* translator = InstallQtTranslations(*qApp, failure);
  ASSERT_NE(translator, nullptr) << failure;
  EXPECT_TRUE(failure.empty());
  QMessageBox box(QMessageBox::Question, "", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(ButtonText(box, QMessageBox::Yes), QString::fromUtf8("Да"));
  EXPECT_EQ(ButtonText(box, QMessageBox::No), QString::fromUtf8("Нет"));
  EXPECT_EQ(ButtonText(box, QMessageBox::Cancel), QString::fromUtf8("Отмена"));
  // The other tests of this run keep Qt's own texts.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
