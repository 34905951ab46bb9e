// Qt's own Russian texts: the standard buttons of the program's message boxes say «Да», «Нет» and
// «Отмена».

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <filesystem>

#include "app/QtTranslations.h"
#include "support/TestPaths.h"

namespace {

// Strips the '&' that marks a button's shortcut key, so "&Yes" compares as "Yes". The box must
// have been built with the button asked for, as button() gives null otherwise.
QString ButtonText(QMessageBox& box, QMessageBox::StandardButton which) {
  return box.button(which)->text().remove('&');
}

TEST(QtTranslations, TheStandardButtonsOfAQuestionSayDaNetOtmena) {
  {
    // Built before the translator is installed, this box proves that the Russian texts below come
    // from the install.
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

// The file dialogs' type column names a folder «Папка»: Qt's translation lacks the text, the
// program's own catalogue gives it.
TEST(QtTranslations, TheFileDialogNamesAFolderInRussian) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "drawings");
  // Qt asks the translator installed last first, so a text missing from its own translation falls
  // through to this catalogue.
  QTranslator* catalogue = InstallProgramCatalogue(*qApp);
  std::string failure;
  QTranslator* translator = InstallQtTranslations(*qApp, failure);
  ASSERT_NE(translator, nullptr) << failure;
  QString type;
  {
    // The dialog has its own block so that it is gone before the translators are removed and
    // deleted; only the type text is carried out.
    QFileDialog dialog(nullptr, QString(), QString::fromStdString(dir.Path().string()));
    // A native dialog would have no Qt tree view to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(view, nullptr);
    // The file system model reads the folder in the background, so the row appears only after some
    // event processing.
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; }, 10000));
    const QModelIndex folder = view->model()->index(0, 0, view->rootIndex());
    ASSERT_EQ(folder.data().toString(), "drawings");
    // Column 2 of the file system model is the type, after name and size.
    type = view->model()->index(0, 2, view->rootIndex()).data().toString();
  }
  QCoreApplication::removeTranslator(translator);
  delete translator;
  QCoreApplication::removeTranslator(catalogue);
  delete catalogue;
  EXPECT_EQ(type, QString::fromUtf8("Папка"));
}

}  // namespace
