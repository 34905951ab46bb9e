// A composite source on a window that brings the street's sound into a room takes its power from
// the level at its companion point outdoors. When the propagation of a street source to that
// point meets an error, the windows that calculate the power tell the person once which source
// is missing at which point, and still show what they can. Driven through the real main window:
// the window made by the command of its sheet, the source's dialog opened by a double click in
// the tree, the tree's refresh button clicked. Set HG_GRAB_DIR to keep pictures of the boxes and
// of the dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFormTestSupport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/FailurePoints.h"
#include "support/SeeingPerson.h"
#include "support/WindowGrab.h"
#include "views/dialogs/SoundObjProps.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

// What the person is told of the sources missing at a point, as the program words it.
const std::string kMissingHead = "Вклад источников не рассчитан из-за ошибки, уровни в этих точках занижены:";

class MainFormCompanionFailures : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject("street")));
    world = form->ActiveWorld;
    world->AddMirror(&view);
    view.world = world;
    world->ActiveWnd = &view;
    guide().resize(320, 760);
    BuildHouseOnTheStreet();
  }
  void TearDown() override { CloseWindowsAndProjects(); }

  TGuideForm& guide() { return *form->GuideForm(); }
  ValueListEditor& inspector() { return *guide().ValueListEditor1(); }

  // A house of 20 x 10 x 12 m whose ground-floor room has a window in its facade on y = 0, and a
  // street source 30 m in front of it (no window made on it yet).
  void BuildHouseOnTheStreet() {
    world->MakeDefaultsCurrent();
    TBody* house = bodytest::AddBuilding(*world, 0, 0, 20, 10, 0, 12);
    house->Name = "Дом";
    world->ArrangeBodyBounds(house, true);
    TFloor* floor = interiortest::AddPlainFloor(*house, interiortest::Rect(0, 0, 20, 10), 0, 3);
    room = interiortest::AddRoom(*floor, interiortest::Rect(0, 0, 10, 5), "Спальня");
    TRoomWall* facade = interiortest::WallAlong(*room, {0, 0, 0}, {10, 0, 0});
    ASSERT_NE(facade, nullptr);
    window = facade->MakeGap(2, 1.5, 4, 1);
    ASSERT_NE(window, nullptr);
    auto owned = std::make_unique<TSoundObj>(world);
    owned->Name = "Улица";
    owned->SetPointGeometry({5, -30, 1.5});
    owned->InitialData.isOktav = true;
    owned->InitialData.SoundVals.Okt = {80, 81, 82, 83, 84, 85, 86, 87, 88};
    world->SoundCommander->AddSoundToList(std::move(owned));
    world->BuildFaceIndexes();
    guide().Model().FillGuide(&view);
  }

  // The window's sheet: «Создать источник шума в помещение», its button; the source it made.
  TSoundObj* MakeEnteringSourceOnTheWindow() {
    SelectInTree(window);
    const std::size_t before = world->SoundCommander->Sounds.size();
    inspectortest::ClickInspectorCell(inspector(), "Создать источник шума в помещение", 1, 8);
    QToolButton* more = inspector().EllipsisButton();
    EXPECT_TRUE(more != nullptr && more->isVisible()) << "the command's button";
    if (more == nullptr) return nullptr;
    QTest::mouseClick(more, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(world->SoundCommander->Sounds.size(), before + 1) << "one source made";
    if (world->SoundCommander->Sounds.size() != before + 1) return nullptr;
    return world->SoundCommander->Sounds.back().get();
  }

  // A source made on the window that brings the street's sound into its room, with its companion.
  void ExpectEntering(const TSoundObj* entering) const {
    ASSERT_NE(entering, nullptr);
    ASSERT_TRUE(entering->isComplexSound);
    ASSERT_EQ(entering->ParentRoom, room);
    ASSERT_EQ(entering->ComplexRoom, entering->ParentRoom) << "it brings the street's sound into the room";
    ASSERT_NE(entering->ComplexMicrof, nullptr);
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::vector<std::string> Texts(const testsupport::ScopedSeeingPerson& eyes) const {
    std::vector<std::string> texts;
    for (const testsupport::TShownBox& box : eyes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The project's scene window, as far as the tree asks it.
  commandtest::CommandView view;
  TWorld* world = nullptr;
  TRoom* room = nullptr;
  TGap* window = nullptr;
};

TEST_F(MainFormCompanionFailures, TheSourcesDialogTellsOnceTheStreetSourceMissingAtTheCompanion) {
  TSoundObj* entering = MakeEnteringSourceOnTheWindow();
  ASSERT_NO_FATAL_FAILURE(ExpectEntering(entering));
  const std::string companion = entering->ComplexMicrof->Name;

  // The street's sound reaches the companion also off the house's facade: the search for the
  // faces it reflects on fails.
  const platform::TArmedFailurePoint reflectionFails(platform::TFailurePoint::BodyReflection);
  const testsupport::ScopedSeeingPerson eyes(*person, "companion-dialog-box");
  SelectInTree(entering);
  inspectortest::DoubleClickGuideItem(*guide().TreeView1(),
                                      guide().TreeView1()->IndexOf(guide().Model().NodeOf(entering)));
  QApplication::processEvents();
  auto* dialog = dynamic_cast<TSoundObjPropsForm*>(entering->VisualEditor);
  ASSERT_NE(dialog, nullptr) << "the double click opens the source's dialog";
  ASSERT_TRUE(testsupport::WaitUntilShown(dialog));
  EXPECT_GT(reflectionFails.Failures(), 0) << "the street's path passes the failing step";
  // One box for the opening, though the window calculates the power again when it comes back to
  // the front after the box.
  ASSERT_EQ(eyes.Boxes().size(), 1u);
  EXPECT_EQ(eyes.Boxes()[0].text, kMissingHead + "\nРТ «" + companion + "»: Улица");
  EXPECT_EQ(entering->ComplexMicrof->FailedSources, std::vector<std::string>{"Улица"});
  // The dialog shows the power calculated from what was heard.
  EXPECT_EQ(dialog->windowTitle().toStdString(), entering->Name);
  const auto power = PowerGridTexts(*entering);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 9; ++c)
      EXPECT_EQ(dialog->LwGrid->item(r, c)->text().toStdString(),
                power[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  testsupport::KeepGrab(*dialog, "companion-dialog");
  dialog->close();
}

TEST_F(MainFormCompanionFailures, TheTreesRefreshButtonTellsOnceTheStreetSourceMissingAtTheCompanion) {
  TSoundObj* entering = MakeEnteringSourceOnTheWindow();
  ASSERT_NO_FATAL_FAILURE(ExpectEntering(entering));
  const std::string companion = entering->ComplexMicrof->Name;

  const platform::TArmedFailurePoint reflectionFails(platform::TFailurePoint::BodyReflection);
  const testsupport::ScopedSeeingPerson eyes(*person, "companion-refresh-box");
  QToolButton* refresh = guide().RefreshButton();
  ASSERT_TRUE(refresh != nullptr && refresh->isVisible());
  QTest::mouseClick(refresh, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_GT(reflectionFails.Failures(), 0) << "the street's path passes the failing step";
  EXPECT_EQ(Texts(eyes), std::vector<std::string>{kMissingHead + "\nРТ «" + companion + "»: Улица"});
  EXPECT_EQ(entering->ComplexMicrof->FailedSources, std::vector<std::string>{"Улица"});
  EXPECT_NE(guide().Model().NodeOf(entering), nullptr) << "the tree is filled again with the source";
  inspectortest::GrabToDir(guide(), "companion-refresh-guide.png");
}

}  // namespace
