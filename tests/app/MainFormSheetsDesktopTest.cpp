// The main window's property sheets over the sample on a real window system, as a person uses
// them: every drop-down row of a point's window, of the project's, a source's and a field's sheet
// opened by a click on its arrow and an entry chosen by a click (the point's levels calculated
// again with "Авторасчёт"), F4 and Alt+Down opening a list and Escape closing one without a
// choice, and the program's questions answered by a click on their buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "app/QtUserInteraction.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/ModalDialogs.h"
#include "support/Patience.h"
#include "support/WindowGrab.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/selection/WorldSelection.h"

namespace {

using namespace inspectortest;
using mainformtest::ReadText;

// The first entry of the shown list other than the text the row shows, which the list finds by
// its own words (not inside an entry before it); empty when there is none.
QString AnotherEntry(const QAbstractItemView& list, const QString& shown) {
  for (int r = 0; r < list.model()->rowCount(); ++r) {
    const QString text = list.model()->index(r, 0).data().toString();
    if (!text.isEmpty() && text != shown && ListEntry(list, text).row() == r) return text;
  }
  return {};
}

// Opens the row's list by a click on its arrow and clicks an entry other than the one shown; the
// entry clicked, empty (and a failure) when the list did not show or close on it.
QString ChooseAnotherEntry(ValueListEditor& sheet, const std::string& caption, const char* grab = nullptr) {
  if (!LineInSight(sheet, caption)) {
    ADD_FAILURE() << caption << " is not shown";
    return {};
  }
  const QString shown = InspectorValue(sheet, caption);
  QAbstractItemView* list = OpenDropDownByArrow(sheet, caption);
  if (list == nullptr) {
    ADD_FAILURE() << "no list shows for " << caption;
    return {};
  }
  const QString entry = AnotherEntry(*list, shown);
  if (entry.isEmpty()) {
    ADD_FAILURE() << caption << " lists nothing but " << shown.toStdString();
    PressKey(Qt::Key_Escape);
    return {};
  }
  if (grab != nullptr) testsupport::KeepScreen(grab);
  if (!ClickListEntry(list, entry)) {
    ADD_FAILURE() << "the list of " << caption << " does not close on " << entry.toStdString();
    return {};
  }
  return entry;
}

// Each drop-down row of the sheet chosen anew by the mouse, its groups opened first and again
// after each choice (a choice may build the sheet anew); the rows with the entries chosen.
std::vector<std::pair<std::string, QString>> ChooseInEveryRow(const TProxyProperties& engine, ValueListEditor& sheet,
                                                              const char* grab) {
  OpenEveryGroup(engine, sheet);
  const std::vector<std::string> rows = DropDownRows(engine, sheet);
  EXPECT_FALSE(rows.empty()) << "the sheet has drop-down rows";
  std::vector<std::pair<std::string, QString>> chosen;
  for (const std::string& caption : rows) {
    SCOPED_TRACE(caption);
    OpenEveryGroup(engine, sheet);
    // A choice may take rows chosen before away (another kind of source has other rows).
    if (InspectorLine(sheet, caption) < 0) continue;
    const QString entry = ChooseAnotherEntry(sheet, caption, chosen.empty() ? grab : nullptr);
    if (entry.isEmpty()) break;
    EXPECT_EQ(InspectorValue(sheet, caption), entry);
    chosen.emplace_back(caption, entry);
  }
  return chosen;
}

// The shown window of the class once it has the keyboard; null when none has within the bound.
template <class Window>
Window* WhenActive() {
  Window* window = nullptr;
  const bool active = testsupport::WaitUntil([&] {
    for (QWidget* shown : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<Window*>(shown); found != nullptr && found->isVisible()) window = found;
    return window != nullptr && window->isActiveWindow();
  });
  return active ? window : nullptr;
}

class MainFormSheetsDesktop : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(StartOnTheSample()); }
  void TearDown() override {
    CloseWindowsAndProjects();
  }

  TGuideForm& Guide() const { return *form->GuideForm(); }
  ValueListEditor& GuideSheet() const { return *Guide().ValueListEditor1(); }
  // The tree window on the screen with the keyboard, as the main window's «Указатель» shows it.
  void ShowGuide() {
    form->ExecuteAction("ShowGuide");
    ASSERT_TRUE(testsupport::WaitUntilActive(&Guide()));
  }
  // The node clicked in the tree; its sheet then shows.
  void ShowSheetOf(const std::string& node) {
    ClickGuideNode(Guide(), node);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return GuideSheet().RowCount() > 0; }));
  }
  // Each drop-down row of the tree's sheet of the node chosen anew by the mouse; the sheet, shown
  // again after the other node's, then shows each entry chosen: the choices went into the object.
  void ChooseInEveryRowOf(const std::string& node, const std::string& other, const char* grab) {
    ShowSheetOf(node);
    const auto chosen = ChooseInEveryRow(Guide().ItemsList(), GuideSheet(), grab);
    ShowSheetOf(other);
    ShowSheetOf(node);
    OpenEveryGroup(Guide().ItemsList(), GuideSheet());
    for (const auto& [caption, entry] : chosen) {
      if (InspectorLine(GuideSheet(), caption) < 0) continue;
      EXPECT_EQ(InspectorValue(GuideSheet(), caption), entry) << caption << " kept the entry chosen";
    }
  }
  // The node's first row in the tree.
  QModelIndex NodeItem(const std::string& caption) const {
    for (TGuideNode* node : Guide().Model().AllNodes())
      if (node->Caption == caption) return Guide().TreeView1()->IndexOf(node);
    return {};
  }
};

// Every drop-down row of a point's window takes the entry clicked, each choice calculating the
// point again ("Авторасчёт"); F4 and Alt+Down open the list of the row the keyboard is in, and
// Escape closes it leaving the point as it was.
TEST_F(MainFormSheetsDesktop, EveryDropDownRowOfThePointWindowTakesTheEntryClickedAndRecalculatesThePoint) {
  TMicrofObj* playground = Point("Детская площадка");
  ASSERT_NE(playground, nullptr);
  ASSERT_TRUE(playground->AutoCalc);
  AddToSelection(*form->ActiveWorld, playground, false, true);
  form->ExecuteAction("OpenMicrof");
  TMicrofObjPropsForm* window = WhenActive<TMicrofObjPropsForm>();
  ASSERT_NE(window, nullptr) << "the point's window shows and has the keyboard";
  ValueListEditor& sheet = *window->ItemsEditor;
  const std::vector<std::string> rows = DropDownRows(window->ItemsList, sheet);
  for (const char* named : {"Тип территории", "Тип расчёта", "Сортировать результаты"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), named), rows.end()) << named << " among the drop-down rows";

  for (const std::string& caption : rows) {
    SCOPED_TRACE(caption);
    if (InspectorLine(sheet, caption) < 0) continue;
    const int before = window->Calculations;
    const QString entry = ChooseAnotherEntry(sheet, caption, caption == rows.front() ? "point-list-open" : nullptr);
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return window->Calculations > before; })) << "the point calculated again";
    EXPECT_EQ(InspectorValue(sheet, caption), entry);
    EXPECT_TRUE(playground->Calculated);
  }
  testsupport::KeepScreen("point-rows-chosen");

  SCOPED_TRACE("the keys");
  const std::string territory = "Тип территории";
  const QString shown = InspectorValue(sheet, territory);
  const int kind = playground->Tip;
  QAbstractItemView* list = OpenDropDownByKey(sheet, territory, Qt::Key_F4);
  ASSERT_NE(list, nullptr) << "F4 opens the list";
  const QString entry = AnotherEntry(*list, shown);
  ASSERT_FALSE(entry.isEmpty());
  const int before = window->Calculations;
  ASSERT_TRUE(ClickListEntry(list, entry));
  EXPECT_TRUE(testsupport::WaitUntil([&] { return window->Calculations > before; }));
  EXPECT_EQ(InspectorValue(sheet, territory), entry);
  EXPECT_NE(playground->Tip, kind) << "the point holds the territory chosen";

  const int chosenKind = playground->Tip;
  list = OpenDropDownByKey(sheet, territory, Qt::Key_Down, Qt::AltModifier);
  ASSERT_NE(list, nullptr) << "Alt+Down opens the list";
  QPointer<QAbstractItemView> open(list);
  // The person moves over another entry, then changes their mind.
  QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
  PressKey(Qt::Key_Escape);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return open == nullptr || !open->isVisible(); })) << "Escape closes it";
  EXPECT_EQ(InspectorValue(sheet, territory), entry);
  EXPECT_EQ(playground->Tip, chosenKind) << "Escape chose nothing";
}

// The project's sheet («Методика расчёта» among its rows), a source's and a field's: each
// drop-down row takes the entry clicked into the object the sheet shows.
TEST_F(MainFormSheetsDesktop, EveryDropDownRowOfTheProjectsASourcesAndAFieldsSheetTakesTheEntryClicked) {
  ShowGuide();
  {
    SCOPED_TRACE("a field");
    ChooseInEveryRowOf("Эквивалентный (день)", "Проект", "field-list-open");
  }
  {
    SCOPED_TRACE("a source");
    // The source's window, opened by a double click on its node.
    DoubleClickGuideItem(*Guide().TreeView1(), NodeItem("Трансформаторная подстанция"));
    TSoundObjPropsForm* window = WhenActive<TSoundObjPropsForm>();
    ASSERT_NE(window, nullptr) << "the source's window shows and has the keyboard";
    const auto chosen = ChooseInEveryRow(window->ItemsList, *window->ItemsEditor, "source-list-open");
    EXPECT_FALSE(chosen.empty());
    testsupport::KeepScreen("source-rows-chosen");
    window->close();
  }
  {
    SCOPED_TRACE("the project");
    ShowSheetOf("Проект");
    OpenEveryGroup(Guide().ItemsList(), GuideSheet());
    const std::vector<std::string> rows = DropDownRows(Guide().ItemsList(), GuideSheet());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Методика расчёта"), rows.end());
    ChooseInEveryRowOf("Проект", "Рельеф", "project-list-open");
  }
}

// The row of that caption and group is the current one of the sheet, and no editor is open: the
// person's next key cannot change a value they did not choose.
void ExpectCurrentWithNoEditor(const TProxyProperties& engine, const ValueListEditor& sheet, const std::string& caption,
                               const std::string& group) {
  const TProxyItem* current = engine.GetItemByRow(sheet.Row());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Key, caption) << "the row chosen in is the current one";
  EXPECT_EQ(current->Parent != nullptr ? current->Parent->Key : std::string(), group) << "in its group";
  EXPECT_EQ(sheet.InPlaceEditor(), nullptr) << "no editor is open";
}

// A choice whose row builds the sheet anew («Вид дороги», «Методика расчёта» of a road in its
// window; «Методика расчёта» of the project in the tree, which fills the tree again): the row
// chosen in stays the current one, found by its caption and group, with no editor open on it or
// any other row, and a key pressed next changes no value; the tree stays on the project's sheet.
TEST_F(MainFormSheetsDesktop, AChoiceThatBuildsTheSheetAnewLeavesItsRowCurrentWithNoEditorOpen) {
  ShowGuide();
  DoubleClickGuideItem(*Guide().TreeView1(), NodeItem("Улица Садовая"));
  TSoundObjPropsForm* window = WhenActive<TSoundObjPropsForm>();
  ASSERT_NE(window, nullptr) << "the road's window shows and has the keyboard";
  TSoundObj& road = *window->Sound();
  ValueListEditor& sheet = *window->ItemsEditor;
  TProxyProperties& engine = window->ItemsList;
  OpenEveryGroup(engine, sheet);
  const std::string description = road.Description;
  const struct {
    const char* caption;
    const char* entry;
  } choices[] = {{"Вид дороги", "трамвайные пути"},  {"Методика расчёта", "СП 276"},
                 {"Вид дороги", "автомагистраль"},   {"Методика расчёта", "ОДМ 2011"},
                 {"Методика расчёта", "СП 276"},     {"Вид дороги", "трамвайные пути"},
                 {"Вид дороги", "автомагистраль"}};
  for (const auto& choice : choices) {
    SCOPED_TRACE(std::string(choice.caption) + " → " + choice.entry);
    ASSERT_TRUE(LineInSight(sheet, choice.caption));
    ASSERT_TRUE(ChooseInDropDown(sheet, choice.caption, QString::fromUtf8(choice.entry)));
    EXPECT_TRUE(InspectorValue(sheet, choice.caption).contains(QString::fromUtf8(choice.entry)));
    ExpectCurrentWithNoEditor(engine, sheet, choice.caption, "");
    // The person types on, as if the editor they left were still theirs.
    PressKey(Qt::Key_5);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(road.Description, description) << "the key changed no value";
    EXPECT_TRUE(InspectorValue(sheet, choice.caption).contains(QString::fromUtf8(choice.entry)));
  }
  testsupport::KeepScreen("road-rows-chosen");
  // F4 opens the list of the row the person stands on.
  PressKey(Qt::Key_F4);
  auto* box = qobject_cast<QComboBox*>(sheet.InPlaceEditor());
  ASSERT_NE(box, nullptr) << "F4 opens the editor of the current row";
  QAbstractItemView* list = ShownList(box);
  ASSERT_NE(list, nullptr) << "and its list";
  EXPECT_TRUE(ListEntry(*list, QString::fromUtf8("трамвайные пути")).isValid()) << "the list of «Вид дороги»";
  QPointer<QAbstractItemView> open(list);
  PressKey(Qt::Key_Escape);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return open == nullptr || !open->isVisible(); }));
  window->close();

  SCOPED_TRACE("the project's sheet in the tree, the road selected last");
  ShowSheetOf("Проект");
  OpenEveryGroup(Guide().ItemsList(), GuideSheet());
  for (const char* entry : {"2011", "2016"}) {
    ASSERT_TRUE(LineInSight(GuideSheet(), "Методика расчёта"));
    ASSERT_TRUE(ChooseInDropDown(GuideSheet(), "Методика расчёта", QString::fromUtf8(entry)));
    EXPECT_EQ(Guide().ItemsList().CurObject, form->ActiveWorld) << "the tree shows the project's sheet";
    EXPECT_TRUE(InspectorValue(GuideSheet(), "Методика расчёта").contains(QString::fromUtf8(entry)));
    ExpectCurrentWithNoEditor(Guide().ItemsList(), GuideSheet(), "Методика расчёта", "КЕО");
  }
}

// The program's questions are windows of their own with the keyboard: a click on «Нет» keeps the
// program open, and a click on «Отмена» at the question whether to save the changed project keeps
// the program and the project open and the file as it was.
TEST_F(MainFormSheetsDesktop, AQuestionIsAnsweredByAClickOnItsButton) {
  const platform::ScopedUserInteraction desk(std::make_unique<QtUserInteraction>(form.get()));
  form->show();
  ASSERT_TRUE(testsupport::WaitUntilActive(form.get()));
  TWorld* world = form->ActiveWorld;
  const std::string file = world->FileName;
  const std::string written = ReadText(file);
  world->Saved = false;

  std::vector<QString> asked;
  const auto answer = [&asked](QMessageBox::StandardButton button) {
    return [&asked, button](QMessageBox& box) {
      asked.push_back(box.text());
      QAbstractButton* chosen = box.button(button);
      ASSERT_NE(chosen, nullptr);
      testsupport::KeepScreen("question");
      QTest::mouseClick(chosen, Qt::LeftButton);
    };
  };
  testsupport::WhenDialogShows<QMessageBox>(answer(QMessageBox::No));
  EXPECT_FALSE(form->close()) << "«Нет»: the program stays";
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QString::fromUtf8(kQuitQuestion));

  testsupport::WhenDialogShows<QMessageBox>([&](QMessageBox& box) {
    answer(QMessageBox::Yes)(box);
    testsupport::WhenDialogShows<QMessageBox>(answer(QMessageBox::Cancel));
  });
  EXPECT_FALSE(form->close()) << "«Отмена»: the program stays";
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], QString::fromStdString(SaveChangesQuestion(world->Name, file)));
  EXPECT_EQ(form->ActiveWorld, world);
  EXPECT_FALSE(world->Saved);
  EXPECT_EQ(ReadText(file), written);
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
