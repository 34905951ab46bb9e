// The noise source dialog's pages driven through their inspectors as a person does: typing into
// the value cells, clicking icons, reading the cells and the power header.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"

namespace {

// The scoped services are put in place before the source and its dialog exist, and being declared
// first they are also the last to go. The world is declared after them and outlives the dialog,
// which the destructor closes and frees.
class SoundDialogPagesTest : public ::testing::Test {
 protected:
  SoundDialogPagesTest() {
    services = std::make_unique<platform::ScopedMainWindowServices>(std::make_unique<platform::RecordingMainWindow>());
    userInteraction =
        std::make_unique<platform::ScopedUserInteraction>(std::make_unique<platform::ScriptedUserInteraction>());
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = "Компрессор";
    // The commander's list takes ownership, and the raw pointer stays usable while the world
    // lives.
    snd = world.SoundCommander->AddSoundToList(std::move(owned));
    snd->SetPointGeometry({1, 2, 3});
    snd->InitialData.SoundTip = 0;
    snd->InitialData.InitialVariant = kVariantOktavLw;
    snd->InitialData.SetVariant();
    // The levels are written after SetVariant, so the tests start from nine known values of 60
    // whatever the variant set up.
    snd->InitialData.SoundVals.Okt = {60, 60, 60, 60, 60, 60, 60, 60, 60};
    form = TSoundObjPropsForm::OpenSoundProps(*snd, nullptr);
    form->resize(700, 700);
  }
  // close() only schedules the dialog's deletion, so the posted DeferredDelete is sent here by
  // hand, while the source and the world still exist. The QPointer is null when a test has already
  // had the dialog freed.
  ~SoundDialogPagesTest() override {
    if (form) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Finds the first row whose caption matches exactly, leading blanks included. A row inside a
  // closed group is not found and gives -1, which the tests use to tell whether a group is open.
  static int LineOf(const ValueListEditor& editor, const std::string& key) {
    for (int row = 0; row < editor.RowCount(); ++row)
      if (editor.CellText(0, row) == key) return row;
    return -1;
  }
  static QRect CellRect(const ValueListEditor& editor, const std::string& key, int col) {
    return editor.visualRect(editor.model()->index(LineOf(editor, key), col));
  }
  // The offset counts pixels from the cell's left edge: 5 hits the opener of a top group, 17 that
  // of a group nested in it, and 30 lands in a value cell. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  static void Click(ValueListEditor& editor, const std::string& key, int col, int offset) {
    ASSERT_GE(LineOf(editor, key), 0) << key;
    const QRect rect = CellRect(editor, key, col);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, {rect.left() + offset, rect.center().y()});
  }
  // A click on the only icon at the right of a caption cell.
  static void ClickNameIcon(ValueListEditor& editor, const std::string& key) {
    ASSERT_GE(LineOf(editor, key), 0) << key;
    const QRect rect = CellRect(editor, key, 0);
    // QRect::right() is one less than the true edge, hence the + 1. Stepping back by kIconStep
    // gives the left side of the last icon, and 8 pixels more lands inside it.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, {rect.right() + 1 - kIconStep + 8, rect.center().y()});
  }
  // The click on the value cell opens the in-place editor, and Return commits the text. The cast
  // gives null when no editor opened or the row uses another kind of widget, so it is checked
  // before use.
  static void TypeAndEnter(ValueListEditor& editor, const std::string& key, const QString& text) {
    Click(editor, key, 1, 30);
    auto* line = qobject_cast<QLineEdit*>(editor.InPlaceEditor());
    ASSERT_NE(line, nullptr) << key;
    // The old value is selected so that the typed text replaces it instead of being added to it.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
  }
  // Gives a marker text for a row that is not listed, so a comparison fails with a readable
  // message instead of reading a missing item.
  static QString Shown(const ValueListEditor& editor, const std::string& key) {
    const int row = LineOf(editor, key);
    return row < 0 ? QString("<hidden>") : editor.item(row, 1)->text();
  }
  // Saves a picture only when HG_GRAB_DIR is set. The first grab is thrown away: it makes the
  // window lay itself out, the events that follow are handled, and the second grab shows the
  // settled state.
  void Grab(const QString& name) {
    const char* dir = std::getenv("HG_GRAB_DIR");
    if (dir == nullptr) return;
    form->grab();
    QApplication::processEvents();
    form->grab().save(QString::fromUtf8(dir) + "/" + name);
  }

  std::unique_ptr<platform::ScopedMainWindowServices> services;
  std::unique_ptr<platform::ScopedUserInteraction> userInteraction;
  TWorld world;
  TSoundObj* snd = nullptr;
  QPointer<TSoundObjPropsForm> form;
};

TEST_F(SoundDialogPagesTest, TypingALevelOnTheGeneralPageRefreshesThePowerHeader) {
  ValueListEditor& general = *form->ItemsEditor;
  EXPECT_EQ(LineOf(general, "Название источника шума"), 0);
  EXPECT_EQ(Shown(general, "Название источника шума"), "Компрессор");
  const QString before = form->LwGrid->item(0, 5)->text();
  // The band rows are listed only while their group is open, so the group is opened before a level
  // can be typed.
  Click(general, " Исходные УЗМ источника, дБ", 0, 5);
  ASSERT_GE(LineOf(general, "1000 Гц"), 0) << "the group opens";
  TypeAndEnter(general, "1000 Гц", "90");
  EXPECT_EQ(snd->InitialData.SoundVals.Okt[5], 90);
  // Comparing with PowerGridTexts ties the header to the source's current power. The next check is
  // needed as well, since both could agree on a power that never changed. Index 5 is the 1000 Hz
  // band in the levels and in the grid.
  EXPECT_EQ(form->LwGrid->item(0, 5)->text().toStdString(), PowerGridTexts(*snd)[0][5]);
  EXPECT_NE(form->LwGrid->item(0, 5)->text(), before) << "the header shows the new power";
  EXPECT_EQ(Shown(general, "1000 Гц"), "90");
  Grab("sound-general.png");
}

TEST_F(SoundDialogPagesTest, TheMeasuresIconAddsAGroupThatThePageShows) {
  ValueListEditor& general = *form->ItemsEditor;
  EXPECT_EQ(Shown(general, " Мероприятия по снижению шума"), "0");
  ClickNameIcon(general, " Мероприятия по снижению шума");
  ASSERT_EQ(snd->InitialData.LossActions.size(), 1u);
  EXPECT_EQ(Shown(general, " Мероприятия по снижению шума"), "1");
  // Adding a measure does not open its group. The outer group is opened first, then the measure
  // inside it, and only then is the row with its name listed.
  Click(general, " Мероприятия по снижению шума", 0, 5);
  EXPECT_GE(LineOf(general, "   №1"), 0);
  Click(general, "   №1", 0, 17);
  EXPECT_EQ(Shown(general, "Название"), QString::fromStdString(snd->InitialData.LossActions[0].Name));
  Grab("sound-measures.png");
}

TEST_F(SoundDialogPagesTest, TypingACoordinateOnTheGeometryPageMovesTheSource) {
  form->PageControl->setCurrentIndex(2);
  ValueListEditor& geometry = *form->PointGeometryEditor;
  EXPECT_EQ(Shown(geometry, "Родительский объект"), "нет");
  // The decimal comma is accepted on input, while the page shows the number with a point.
  TypeAndEnter(geometry, "X", "12,5");
  EXPECT_EQ(snd->PointGeometry()->pnt.x, 12.5);
  EXPECT_EQ(Shown(geometry, "X"), "12.5");
  EXPECT_EQ(Shown(geometry, "Координаты ИШ, м"), "[12.5; 2; 3]") << "the page was built again from the source";
  Grab("sound-geometry.png");
}

TEST_F(SoundDialogPagesTest, TheSheetsLetGoOfTheSourceWhenTheDialogCloses) {
  QPointer<TSoundObjPropsForm> watch(form);
  // This goes through the source's own editor reference instead of the form. The sheets have to
  // drop their pointers at once, because the form object itself lives on until the deferred
  // deletion is handled below.
  platform::CloseObjectEditor(snd->VisualEditor);
  EXPECT_EQ(form->ItemsList.CurObject, nullptr);
  EXPECT_TRUE(form->ItemsList.ProxyItems.empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
