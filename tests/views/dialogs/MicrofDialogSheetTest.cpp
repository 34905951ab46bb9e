// The calculation point dialog's page "Свойства РТ" driven through its inspector as a person does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"

namespace {

// Opens the dialog on one point of a small world and works its first page with mouse and keys. The
// helpers find a row by its caption each time, because an edit can rebuild the page and move the
// rows. TypeAndEnter goes through Click, and Shown reads back the text the row then holds.
class MicrofDialogSheetTest : public ::testing::Test {
 protected:
  MicrofDialogSheetTest() {
    services = std::make_unique<platform::ScopedMainWindowServices>(std::make_unique<platform::RecordingMainWindow>());
    userInteraction =
        std::make_unique<platform::ScopedUserInteraction>(std::make_unique<platform::ScriptedUserInteraction>());
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Name = "РТ1";
    owned->AutoCalc = false;
    owned->GroupID = 0;
    // The list takes over the point and gives back a plain pointer, which stays in use for the
    // checks on the model.
    mic = world.SoundCommander->AddMicrofToList(std::move(owned));
    form = TMicrofObjPropsForm::OpenMicrof(*mic);
    form->resize(700, 700);
    form->PageControl->setCurrentIndex(0);
  }
  ~MicrofDialogSheetTest() override {
    if (form) form->close();
    // A closed form may wait for its deferred deletion. Sending those events here ends it before
    // the members are destroyed, so it never outlives the world and point it shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int LineOf(const std::string& key) const {
    for (int row = 0; row < form->ItemsEditor->RowCount(); ++row)
      if (form->ItemsEditor->CellText(0, row) == key) return row;
    return -1;
  }
  // The offset counts pixels from the cell's left edge: 5 hits the switch at the start of the
  // value, 30 lands in its text. The check keeps -1 out of the model index, but a failed ASSERT
  // leaves this helper alone and the calling test runs on.
  void Click(const std::string& key, int col, int offset) {
    ASSERT_GE(LineOf(key), 0) << key;
    ValueListEditor& editor = *form->ItemsEditor;
    const QRect rect = editor.visualRect(editor.model()->index(LineOf(key), col));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, {rect.left() + offset, rect.center().y()});
  }
  void TypeAndEnter(const std::string& key, const QString& text) {
    Click(key, 1, 30);
    auto* line = qobject_cast<QLineEdit*>(form->ItemsEditor->InPlaceEditor());
    ASSERT_NE(line, nullptr) << key;
    // With the old text selected, the insertion replaces it; Return then commits the edit.
    line->selectAll();
    // Typed as the keyboard would insert it (the test keyboard knows Latin keys only).
    line->insert(text);
    QTest::keyClick(line, Qt::Key_Return);
  }
  QString Shown(const std::string& key) const {
    const int row = LineOf(key);
    return row < 0 ? QString("<hidden>") : form->ItemsEditor->item(row, 1)->text();
  }

  std::unique_ptr<platform::ScopedMainWindowServices> services;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  TWorld world;
  TMicrofObj* mic = nullptr;
  // Turns null by itself when the form is deleted, which the destructor relies on.
  QPointer<TMicrofObjPropsForm> form;
};

TEST_F(MicrofDialogSheetTest, TheProtectedRoomSwitchAndTheConstructionSizesWorkOnThePage) {
  EXPECT_EQ(form->PageControl->tabText(0), "Свойства РТ");
  EXPECT_EQ(Shown("Название РТ"), "РТ1");
  // The row is absent while useBarier is off; one click on the switch sets the flag and brings it
  // in.
  EXPECT_EQ(LineOf("Тип помещения"), -1);
  Click("Расчёт проникающего звука", 1, 5);
  EXPECT_TRUE(mic->useBarier);
  ASSERT_GE(LineOf("Тип помещения"), 0) << "the page is built again with the protected room";
  TypeAndEnter("Ширина ограждающей конструкции, м", "1,5");
  TypeAndEnter("Высота ограждающей конструкции, м", "2");
  // 1.5 * 2 = 3.00, so the decimal comma was read and the area row follows both edits.
  EXPECT_EQ(Shown("Площадь ограждающей конструкции S, м2"), "3.00");
  TypeAndEnter("Название РТ", "Окно 1");
  EXPECT_EQ(mic->Name, "Окно 1");
  EXPECT_EQ(form->windowTitle(), "Окно 1") << "the level header is refreshed after the edit";
  // Pictures are saved on request through the environment variable. The first grab makes the form
  // lay itself out, pending events then run, and the second grab shows the settled page.
  if (const char* dir = std::getenv("HG_GRAB_DIR")) {
    form->grab();
    QApplication::processEvents();
    form->grab().save(QString::fromUtf8(dir) + "/microf-props.png");
  }
}

}  // namespace
