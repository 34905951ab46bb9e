// The noise source dialog: its element lists, directivity inputs, direction, copy page and power
// grid, as logic and as the window.
#include "views/dialogs/SoundObjProps.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "noise/model/ReferenceLists.h"
#include "support/ReferenceDatabaseFixture.h"
#include "views/catalogue/Agregats.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/Architect.h"
#include "support/Patience.h"

using platform::Answer;

namespace {

class SoundObjPropsTest : public ::testing::Test {
 protected:
  SoundObjPropsTest() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    // The pointer has to be taken before the move, which leaves `owned` empty.
    ui = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
  }
  // Adds a source to the world's list, which owns it from then on. The reference holds as long as
  // the source stays in that list.
  TSoundObj& NewSource(const std::string& name, std::uint8_t geom = kSoundPoint, bool composite = false) {
    auto owned = std::make_unique<TSoundObj>(&world);
    owned->Name = name;
    owned->GeomTip = geom;
    owned->isComplexSound = composite;
    return *world.SoundCommander->AddSoundToList(std::move(owned));
  }
  static std::vector<std::string> DuctNames(const TSoundObj& snd) {
    std::vector<std::string> names;
    for (const auto& d : snd.InitialData.Vent.Vozduhovod) names.push_back(d.Name);
    return names;
  }

  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  TWorld world;
};

// A new duct's number is the list length after adding, not the next unused number. With three
// ducts and the second deleted, two remain and the new one is again "3", so two ducts share a
// name. Names therefore cannot serve as keys.
TEST_F(SoundObjPropsTest, DuctsAreNumberedByTheListLength) {
  TSoundObj& snd = NewSource("ИШ");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AddSoundElement(snd, TSoundElementList::Vozduhovod));
  EXPECT_EQ(DuctNames(snd), (std::vector<std::string>{"Воздуховод 1", "Воздуховод 2", "Воздуховод 3"}));
  EXPECT_TRUE(DeleteSoundElement(snd, TSoundElementList::Vozduhovod, 1));
  EXPECT_TRUE(AddSoundElement(snd, TSoundElementList::Vozduhovod));
  EXPECT_EQ(DuctNames(snd), (std::vector<std::string>{"Воздуховод 1", "Воздуховод 3", "Воздуховод 3"}));
  // Valid indexes run from 0 to the count less one. With three ducts, 3 and -1 are refused and the
  // list stays as it was.
  EXPECT_FALSE(DeleteSoundElement(snd, TSoundElementList::Vozduhovod, 3));
  EXPECT_FALSE(DeleteSoundElement(snd, TSoundElementList::Vozduhovod, -1));
  EXPECT_EQ(SoundElementCount(snd, TSoundElementList::Vozduhovod), 3);
}

TEST_F(SoundObjPropsTest, EachListGetsItsDefaults) {
  TSoundObj& snd = NewSource("ИШ");
  for (auto list : {TSoundElementList::Glushitel, TSoundElementList::Povorot, TSoundElementList::Otragenie,
                    TSoundElementList::Razvetvlenie, TSoundElementList::Izmenenie, TSoundElementList::LossActions})
    EXPECT_TRUE(AddSoundElement(snd, list));
  // The reflections list already holds one element from the loop, so a second is refused and the
  // size checked below stays 1.
  EXPECT_FALSE(AddSoundElement(snd, TSoundElementList::Otragenie)) << "one reflection at most";
  const TNVent& vent = snd.InitialData.Vent;
  EXPECT_EQ(vent.Glushitel[0].Name, "Глушитель 1");
  // A new silencer, like a new measure further down, starts out pointing at the first entry of the
  // commander's sources list.
  EXPECT_EQ(vent.Glushitel[0].Source.SourceObj, world.SoundCommander->SourcesList.Item(0));
  EXPECT_FALSE(vent.Glushitel[0].useL);
  EXPECT_EQ(vent.Povorot[0].Name, "Поворот 1");
  EXPECT_EQ(vent.Povorot[0].PovorotTip, 4);
  EXPECT_EQ(vent.Otragenie.size(), 1u);
  EXPECT_EQ(vent.Otragenie[0].Name, "Отражение 1");
  EXPECT_EQ(vent.Razvetvlenie[0].Name, "Разветвление 1");
  EXPECT_EQ(vent.Izmenenie[0].Name, "Изменение сечения 1");
  const TLossAction& measure = snd.InitialData.LossActions[0];
  EXPECT_EQ(measure.Name, "Мероприятие 1");
  EXPECT_TRUE(measure.use);
  EXPECT_EQ(measure.Source.SourceObj, world.SoundCommander->SourcesList.Item(0));
  EXPECT_STREQ(DeleteElementQuestion(TSoundElementList::Izmenenie),
               "Вы уверены, что хотите удалить выбранное изменение сечения?");
}

// The input functions return an error text, or nullopt when the input was accepted. A text that is
// no number in either field adds no direction.
TEST_F(SoundObjPropsTest, DirectivityInputsAndTheDirection) {
  TOktavDirectivity diagram;
  EXPECT_EQ(AddDirAngle(diagram, "abc", "0"), std::optional<std::string>("Неправильный ввод числа!"));
  EXPECT_EQ(AddDirAngle(diagram, "10", "x"), std::optional<std::string>("Неправильный ввод числа!"));
  EXPECT_TRUE(diagram.Directions.empty());
  EXPECT_EQ(AddDirAngle(diagram, "30", "-2,5"), std::nullopt);
  ASSERT_EQ(diagram.Directions.size(), 1u);
  // The single typed value reaches the last of the nine bands too, and its comma was read as a
  // decimal sign.
  EXPECT_DOUBLE_EQ(diagram.Directions[0].Val[8], -2.5);
  EXPECT_EQ(AddDirStep(diagram, "0"), std::nullopt);
  EXPECT_EQ(diagram.Directions.size(), 1u) << "a step of 0 changes nothing";
  // A step of 45 fills the half circle from 0 to 180 with five directions. The 30 typed earlier is
  // gone, so a non-zero step replaces the list instead of adding to it.
  EXPECT_EQ(AddDirStep(diagram, "45"), std::nullopt);
  std::vector<double> angles;
  for (const auto& d : diagram.Directions) angles.push_back(d.Angle);
  EXPECT_EQ(angles, (std::vector<double>{0, 45, 90, 135, 180}));
  EXPECT_EQ(AddDirStep(diagram, "шаг"), std::optional<std::string>("Неправильный ввод числа!"));

  TSoundObj& snd = NewSource("ИШ");
  snd.UseDirection = true;
  // A zero vector has no direction to turn, so initialising replaces it with the unit vector along
  // x.
  snd.Direction = MakeXYZ(0, 0, 0);
  InitSoundDirection(snd);
  EXPECT_EQ(snd.Direction, MakeXYZ(1, 0, 0));
  // A horizontal angle of 90 turns the direction from x to y. The cosine of 90 degrees is not
  // exactly 0 in floating point, hence the tolerance.
  const TXYZ d = ChangeDirAngle(snd, 90, 0);
  EXPECT_NEAR(d.x, 0, 1e-12);
  EXPECT_NEAR(d.y, 1, 1e-12);
  EXPECT_NEAR(d.z, 0, 1e-12);
  // The vector has length 2 and still gives 90 and 0, so the angles do not depend on its length.
  const TDirectionAngles back = DirectionAnglesOf(MakeXYZ(0, 2, 0));
  EXPECT_DOUBLE_EQ(back.Horizontal, 90);
  EXPECT_DOUBLE_EQ(back.Vertical, 0);
}

TEST_F(SoundObjPropsTest, AttributesAreNamedByTheirOwnValuesTitles) {
  // The groups list is global, so it is saved here and put back at the end to keep other tests
  // from seeing the group made below.
  const auto saved = SoundGroupsList;
  TSoundGroup group;
  group.SSGroupID = 12;
  group.GroupName = "Насосы";
  group.ValTitles = {"П1", "П2", "П3", "П4", "П5"};
  // The flags select positions 1 and 3. The attributes must then be called "П2" and "П4"; counting
  // only the used ones would wrongly call them "П1" and "П2".
  group.UseVal = {false, true, false, true, false};
  SoundGroupsList = {group};
  TInitialSoundVals data;
  data.AnySound.SSGroupName = "Насосы";
  SetGroupName(data);
  EXPECT_EQ(data.AnySound.SSGroupID, 12);
  ASSERT_EQ(data.AnySound.Attributes.size(), 2u);
  EXPECT_EQ(data.AnySound.Attributes[0].Name, "П2");
  EXPECT_EQ(data.AnySound.Attributes[1].Name, "П4");
  // An unknown group name resets the ID to 0 and removes the attributes left from the earlier
  // group.
  data.AnySound.SSGroupName = "Нет такой";
  SetGroupName(data);
  EXPECT_EQ(data.AnySound.SSGroupID, 0);
  EXPECT_TRUE(data.AnySound.Attributes.empty());
  SoundGroupsList = saved;
}

// Candidates share the source's geometry. The source itself, the point source and the composite
// line are left out, which leaves the one other line.
TEST_F(SoundObjPropsTest, TheCopyListHoldsOtherPlainSourcesOfTheSameGeometry) {
  TSoundObj& line = NewSource("Линия", kSoundLine);
  TSoundObj& other = NewSource("Другая линия", kSoundLine);
  NewSource("Точка", kSoundPoint);
  NewSource("Составная линия", kSoundLine, true);
  EXPECT_EQ(CopyCandidates(line), (std::vector<TSoundObj*>{&other}));
  other.InitialData.Ro = 9;
  const double before = line.InitialData.Ro;
  // The copy check proves something only if the two values differ at the start.
  ASSERT_NE(before, 9);
  DoCopyOperation(line, 0, {});
  EXPECT_DOUBLE_EQ(line.InitialData.Ro, before) << "nothing checked: nothing copied";
  // Option 0 copies from the checked source into the dialog's own, so `line` takes the value 9.
  DoCopyOperation(line, 0, {&other});
  EXPECT_DOUBLE_EQ(line.InitialData.Ro, 9);
}

TEST_F(SoundObjPropsTest, OnlyATransportSourceShowsItsLevelsAtRo) {
  TSoundObj& snd = NewSource("Дорога");
  snd.InitialData.Road.La = 71.234;
  snd.InitialData.Road.Lmax = 80;
  snd.InitialData.Road.LaNight = 65.5;
  snd.InitialData.Road.LmaxNight = 75.25;
  // An ordinary source has no such levels and gives an empty optional. The road data is already
  // filled in, so it is the kind of source that decides, not the data.
  EXPECT_FALSE(RoLevelTexts(snd).has_value());
  snd.InitialData.SoundTip = kSoundTipTransport;
  // Levels have at most two decimals and lose trailing zeros: 71.234 becomes "71.23" and 80 stays
  // "80".
  EXPECT_EQ(RoLevelTexts(snd), (std::optional<std::array<std::string, 4>>{{"71.23", "80", "65.5", "75.25"}}));
  snd.Lw.Day.Okt[0] = 61.005;
  snd.Lw.Night.Okt[8] = 40;
  // Row 0 holds the day power and row 1 the night power, with one column for each band.
  const auto grid = PowerGridTexts(snd);
  EXPECT_EQ(grid[0][0], "61.01");
  EXPECT_EQ(grid[1][8], "40");
}

// The power grid shows what the sheets below it give: a click on a cell and typing neither select
// nor change it, and it does not look like an edit (the window's colour, not an edit's white).
TEST_F(SoundObjPropsTest, ThePowerGridIsShownAsWorkedOutNotAsAnEdit) {
  TSoundObj& snd = NewSource("Вентилятор");
  snd.InitialData.isOktav = true;
  snd.InitialData.SoundVals.Okt = {60, 61, 62, 63, 64, 65, 66, 67, 68};
  QPointer<TSoundObjPropsForm> form = TSoundObjPropsForm::OpenSoundProps(snd, nullptr);
  ASSERT_NE(form, nullptr);
  form->show();
  // Mouse clicks and focus behave as they do for a person only once the window is really on
  // screen, so the test waits for that.
  ASSERT_TRUE(testsupport::WaitUntilShown(form));
  QTableWidget& grid = *form->LwGrid;
  const QString before = grid.item(0, 4)->text();
  // visualItemRect gives viewport coordinates, so the clicks are sent to the viewport and not to
  // the table widget.
  const QRect cell = grid.visualItemRect(grid.item(0, 4));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
  // The keys go to whatever has the focus, as real typing would, and to the grid itself when
  // nothing has it. Return is sent straight to the grid, so the grid is tried even if it refused
  // the focus.
  QTest::keyClicks(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &grid, "99");
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(grid.item(0, 4)->text(), before);
  EXPECT_TRUE(grid.selectedItems().isEmpty()) << "nothing is picked out as if to be typed over";
  EXPECT_FALSE(grid.hasFocus());
  EXPECT_EQ(grid.palette().color(QPalette::Base), grid.palette().color(QPalette::Window));
  delete form.data();
}

// Follows one dialog through its life: opening fills the grid and sets the source's VisualEditor,
// a second opening brings back the same window, and closing clears that reference before the
// object is freed.
TEST_F(SoundObjPropsTest, TheWindowShowsThePowerOfItsSourceAndComesBackOnASecondOpening) {
  TSoundObj& snd = NewSource("Вентилятор");
  snd.InitialData.isOktav = true;
  snd.InitialData.SoundVals.Okt = {60, 61, 62, 63, 64, 65, 66, 67, 68};
  TSoundObjPropsForm* form = TSoundObjPropsForm::OpenSoundProps(snd, nullptr);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(snd.VisualEditor, form);
  EXPECT_EQ(form->windowTitle(), "Вентилятор");
  const auto texts = PowerGridTexts(snd);
  for (int c = 0; c < 9; ++c) {
    EXPECT_EQ(form->LwGrid->item(0, c)->text().toStdString(), texts[0][static_cast<std::size_t>(c)]);
    EXPECT_EQ(form->LwGrid->item(1, c)->text().toStdString(), texts[1][static_cast<std::size_t>(c)]);
  }
  // Without this check the comparisons above would also pass if the power had never been worked
  // out and stayed at zero.
  EXPECT_NE(form->LwGrid->item(0, 4)->text(), "0") << "the power comes from the source's data";
  // The form has not been shown yet, so isVisible() would be false for any child.
  // isVisibleTo(form) tells whether the group would appear along with the form.
  EXPECT_FALSE(form->RoGroup->isVisibleTo(form));
  // For a point source the tab at index 2 is offered and the one at index 3 is hidden.
  EXPECT_TRUE(form->PageControl->isTabVisible(2));
  EXPECT_FALSE(form->PageControl->isTabVisible(3));
  if (const char* dir = std::getenv("HG_GRAB_DIR")) form->grab().save(QString::fromUtf8(dir) + "/sound.png");
  form->showMinimized();
  // The same pointer comes back, so a source has one dialog at a time, and the minimised window is
  // restored.
  EXPECT_EQ(TSoundObjPropsForm::OpenSoundProps(snd, nullptr), form);
  EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
  // Deleting an element asks first.
  form->AddElement(TSoundElementList::Vozduhovod);
  // The answer has to be queued before the call, since DeleteElement asks its question while it
  // runs. With "No" the one duct stays.
  ui->QueueAnswer(Answer::No);
  form->DeleteElement(TSoundElementList::Vozduhovod, 0);
  EXPECT_EQ(SoundElementCount(snd, TSoundElementList::Vozduhovod), 1);
  EXPECT_EQ(ui->Shown().back().text, "Вы уверены, что хотите удалить выбранный воздуховод?");
  // "abc" as the angle: the message and no change.
  ui->QueueInput("abc");
  ui->QueueInput("0");
  form->AddDirAngle();
  EXPECT_EQ(ui->Messages().back(), "Неправильный ввод числа!");
  EXPECT_TRUE(snd.InitialData.OktavDirectivity.Directions.empty());
  // Closing clears the source's reference; the dialog frees itself.
  QPointer<TSoundObjPropsForm> watch(form);
  form->close();
  EXPECT_EQ(snd.VisualEditor, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

TEST_F(SoundObjPropsTest, TheCopyPageCopiesIntoTheCheckedSources) {
  TSoundObj& snd = NewSource("Этот");
  TSoundObj& a = NewSource("А");
  TSoundObj& b = NewSource("Б");
  snd.InitialData.Ro = 7;
  TSoundObjPropsForm* form = TSoundObjPropsForm::OpenSoundProps(snd, nullptr);
  // The list offers the two other point sources, and the dialog's own source is not among them.
  ASSERT_EQ(form->SourcesCheckList->count(), 2);
  // Option 0 keeps one check at most.
  form->SourcesCheckList->item(0)->setCheckState(Qt::Checked);
  form->SourcesCheckList->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(form->SourcesCheckList->item(0)->checkState(), Qt::Unchecked);
  // This option turns the copying round, from this source into the checked ones. The change of
  // option first clears the check set above. Several checks may then stand together, which is why
  // both sources get the value 7 below.
  QTest::mouseClick(form->CopyFromThis, Qt::LeftButton, {}, QPoint(6, form->CopyFromThis->height() / 2));
  EXPECT_EQ(form->SourcesCheckList->item(1)->checkState(), Qt::Unchecked) << "another option unchecks all";
  form->SourcesCheckList->item(0)->setCheckState(Qt::Checked);
  form->SourcesCheckList->item(1)->setCheckState(Qt::Checked);
  QTest::mouseClick(form->ApplyCopyButton, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(a.InitialData.Ro, 7);
  EXPECT_DOUBLE_EQ(b.InitialData.Ro, 7);
  // Deleting the source closes its dialog first.
  QPointer<TSoundObjPropsForm> watch(form);
  platform::CloseObjectEditor(snd.VisualEditor);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace

namespace {

class SoundDialogCatalogueTest : public testsupport::ReferenceDatabaseTest {};

// Which page opens depends on the source's kind at the moment of each call, so the test changes
// SoundTip between calls on one open dialog.
TEST_F(SoundDialogCatalogueTest, TheCatalogueOpensAtTheSourcesPage) {
  // The catalogue form is built on this connection, so the test stops here if the database cannot
  // be opened.
  ASSERT_TRUE(Connect(CopyShipped()));
  TAgregatsForm catalogue(dm.Connection());
  TWorld world;
  TSoundObj& snd = *world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  TSoundObjPropsForm* form = TSoundObjPropsForm::OpenSoundProps(snd, &catalogue);
  snd.InitialData.SoundTip = 0;
  snd.InitialData.AnySound.SSGroupID = 2;
  form->ShowSndKatalog();
  EXPECT_EQ(catalogue.ActivePage(), kPageSS);
  EXPECT_EQ(catalogue.Data().CurSSGroupID, 2);
  // The catalogue remembers the source and the form waiting for a pick. They are plain pointers,
  // so closing the dialog has to clear them, as the end of this test checks.
  EXPECT_EQ(catalogue.Data().SenderSnd, &snd);
  // Page constants count from 1 and tab indexes from 0, hence the - 1. While a pick for an
  // ordinary source is open, the ventilation page is hidden.
  EXPECT_FALSE(catalogue.PageControl->isTabVisible(kPageVent - 1));
  snd.InitialData.SoundTip = kSoundTipVentilation;
  form->ShowSndKatalog();
  EXPECT_EQ(catalogue.ActivePage(), kPageVent);
  snd.InitialData.SoundTip = 3;
  form->ShowSndKatalog();
  EXPECT_EQ(catalogue.ActivePage(), kPageVent) << "another kind: the current page";
  form->ShowGlushitelKatalog();
  EXPECT_EQ(catalogue.ActivePage(), kPageGlushitel);
  // Closing the dialog ends the pick the catalogue waited for.
  form->close();
  EXPECT_EQ(catalogue.Data().SenderSnd, nullptr);
  EXPECT_EQ(catalogue.Data().SenderForm, nullptr);
}

}  // namespace
