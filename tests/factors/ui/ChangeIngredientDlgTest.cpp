// The substance choice dialog driven as a person would, and the command it serves: the chosen
// substance reaches the stack and every calculation point.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "factors/ONDLib.h"
#include "factors/ui/ChangeIngredientDlg.h"
#include "factors/ui/FactorWindowGrab.h"
#include "support/Patience.h"

namespace {

// Runs the substance dialog against a real manager holding one source with one substance and two
// calculation points. SetSouce fills the list from the source's manager, OK copies the chosen
// entry into SelectedIng, and the caller then hands that to the manager, which adds it to the
// source and the points. The dialog itself does not change the model.
struct SubstanceDialog : ::testing::Test {
  SubstanceDialog() {
    source = manager.AddSource(std::make_unique<TPointONDSource>());
    source->AddIngredient()->Props = manager.IngredientDefs[0];
    manager.AddSource(source);
    for (int i = 0; i < 2; ++i) points[i] = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
  }

  // Opens the list with the keyboard and moves down to the entry, as a person does.
  void Pick(int index) {
    dlg.ComboBox1->setFocus();
    // Home makes the index absolute, whatever entry was current before.
    QTest::keyClick(dlg.ComboBox1, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(dlg.ComboBox1, Qt::Key_Down);
  }

  int RunWith(QPushButton* button) {
    // exec blocks until the dialog closes, so the click is queued first and is delivered by the
    // dialog's own event loop.
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    return dlg.exec();
  }

  // Declared before the dialog and so destroyed after it; source and points are only borrowed from
  // the manager.
  TONDManager manager;
  TPointONDSource* source = nullptr;
  TONDCalcPoint* points[2] = {};
  TChangeIngredientDlgForm dlg;
};

TEST_F(SubstanceDialog, ListsTheManagersSubstancesAndOkAddsTheChosenOneEverywhere) {
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Выбор вещества"));
  ASSERT_TRUE(dlg.SetSouce(source));
  ASSERT_EQ(dlg.ComboBox1->count(), 3);
  EXPECT_EQ(dlg.ComboBox1->itemText(0), QString::fromUtf8("0.0330:Диоксид серы"));
  EXPECT_EQ(dlg.ComboBox1->itemText(1), QString::fromUtf8("0.0301:Диоксид азота"));
  EXPECT_EQ(dlg.ComboBox1->itemText(2), QString::fromUtf8("0316:Гидрохлорид"));
  EXPECT_EQ(dlg.ComboBox1->currentIndex(), 0);
  EXPECT_FALSE(dlg.ComboBox1->isEditable());

  dlg.show();
  ASSERT_TRUE(testsupport::WaitUntilShown(&dlg));
  Pick(2);
  factorui::KeepGrab(dlg, "ChangeIngredientDlg");
  ASSERT_EQ(RunWith(dlg.BitBtn1), QDialog::Accepted);
  EXPECT_EQ(dlg.SelectedIng.Kod, "0316");
  EXPECT_EQ(dlg.SelectedIng.Name, "Гидрохлорид");
  EXPECT_EQ(dlg.SelectedIng.PDK, 0.2);

  TSourceIngredient* added = manager.AddIngredientToSource(dlg.CurSrc, dlg.SelectedIng);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(source->IngredientsCount(), 2);
  EXPECT_EQ(added->Fkoef(), 1);
  EXPECT_EQ(added->Stream(), 1);
  for (TONDCalcPoint* p : points) {
    // One substance from the setup plus the one just added.
    ASSERT_EQ(p->CPIngredientsCount(), 2);
    EXPECT_EQ(p->CPIngredients(1)->Props.Kod, "0316");
    EXPECT_EQ(p->CPIngredients(1)->ConcItemsCount(), 1);
  }
}

TEST_F(SubstanceDialog, CancelChangesNothingAndNoSourceClosesTheDialog) {
  ASSERT_TRUE(dlg.SetSouce(source));
  Pick(1);
  // A marker value: it would be overwritten if Cancel, or merely moving through the list, stored
  // the selection.
  dlg.SelectedIng.Kod = "before";
  EXPECT_EQ(RunWith(dlg.BitBtn2), QDialog::Rejected);
  EXPECT_EQ(dlg.SelectedIng.Kod, "before");

  TChangeIngredientDlgForm none;
  EXPECT_FALSE(none.SetSouce(nullptr));
  // No click is queued here, so the test would hang if the dialog stayed open after a refused
  // source.
  EXPECT_EQ(none.exec(), QDialog::Rejected) << "closes by itself";
  TPointONDSource loose;
  EXPECT_FALSE(none.SetSouce(&loose)) << "a stack of no manager has no substances to offer";
}

TEST(SubstanceCommand, AStackTheManagerDoesNotHoldGetsNothing) {
  TONDManager manager;
  TPointONDSource loose;
  EXPECT_EQ(manager.AddIngredientToSource(&loose, manager.IngredientDefs[0]), nullptr);
  EXPECT_EQ(loose.IngredientsCount(), 0);
  EXPECT_EQ(manager.AddIngredientToSource(nullptr, manager.IngredientDefs[0]), nullptr);
}

}  // namespace
