/*
 * Exercises the link between a world and the views in its MirrorWindows list, and the world's list
 * of measured distances. Views join the list as they are built; a test then calls the world's
 * broadcasts or destroys the world, and reads the views' counters and the lines written to the
 * main window's report. Two things are held throughout: which views a broadcast reaches, and that
 * one view failing or leaving does not cost the others their turn. Where failures are expected,
 * the recorders are installed before the world is made, so they outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/HeadlessUserInteraction.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

namespace {

TEST(MirrorWnd, OnlySceneWindowsAreNotified) {
  TWorld world;
  TBody* body = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  body->NeedRebuild = true;
  // The flag passed as false makes both views something other than scene windows, so the five
  // scene broadcasts below must leave their counters at zero.
  worldtest::RecordingMirror plan(world, false);
  worldtest::RecordingMirror sheet(world, false);
  world.ReDrawMirrors();
  world.ReBuildMirrors();
  world.RenderMirrors();
  world.DeleteObjFromMirrors(body);
  ClearSelectionBuffer(world);
  for (const auto* view : {&plan, &sheet}) {
    EXPECT_EQ(view->repaints + view->rebuilds + view->renders + view->deletes + view->forgets, 0);
  }
  EXPECT_FALSE(body->NeedRebuild) << "the flags are cleared whoever repainted";
}

// The person and the main window's report, installed for a test: what the world shows and writes.
struct PersonAndReport {
  // Each recorder is handed to its scope through a unique_ptr, and the references only look at it.
  // They are declared ahead of the scopes because members are initialised in declaration order and
  // the scopes take their addresses.
  PersonAndReport()
      : ui(*new platform::HeadlessUserInteraction),
        report(*new platform::RecordingMainWindow),
        uiScope(std::unique_ptr<platform::IUserInteraction>(&ui)),
        reportScope(std::unique_ptr<platform::IMainWindowServices>(&report)) {}
  platform::HeadlessUserInteraction& ui;
  platform::RecordingMainWindow& report;
  platform::ScopedUserInteraction uiScope;
  platform::ScopedMainWindowServices reportScope;
};

TEST(MirrorWnd, AWindowThatLetsItsFailureOutDoesNotStopTheNextAndGoesToTheReport) {
  // A window tells its own failures; one that lets a failure out all the same breaks its word,
  // and the world neither shows a message for it nor stops: the failure goes to the report.
  const PersonAndReport seen;
  const platform::HeadlessUserInteraction& ui = seen.ui;
  const platform::RecordingMainWindow& report = seen.report;
  TWorld world;
  // Built ahead of the recording view, so it comes first in the list and its exception is thrown
  // before the other has had its turn.
  worldtest::ThrowingMirror failing(world);
  worldtest::RecordingMirror next(world, true);
  TBody* body = world.AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  body->NeedRebuild = true;
  EXPECT_NO_THROW(world.ReDrawMirrors());
  EXPECT_NO_THROW(world.ReBuildMirrors());
  EXPECT_NO_THROW(world.RenderMirrors());
  EXPECT_NO_THROW(world.DeleteObjFromMirrors(body));
  EXPECT_NO_THROW(ClearSelectionBuffer(world));
  EXPECT_EQ(next.repaints, 1);
  EXPECT_EQ(next.rebuilds, 1);
  EXPECT_EQ(next.renders, 1);
  EXPECT_EQ(next.deletes, 1);
  EXPECT_EQ(next.forgets, 1);
  EXPECT_FALSE(body->NeedRebuild);
  EXPECT_TRUE(ui.Messages().empty()) << "the model shows nothing";
  // The whole list is compared, so each of the five calls must leave exactly one line, in call
  // order, ending with the text of its exception.
  const std::vector<std::string> expected{"Окно трёхмерной сцены не показало изменение: repaint failed",
                                          "Окно трёхмерной сцены не показало изменение: rebuild failed",
                                          "Окно трёхмерной сцены не показало изменение: render failed",
                                          "Окно трёхмерной сцены не показало изменение: delete failed",
                                          "Окно трёхмерной сцены не показало изменение: forget failed"};
  EXPECT_EQ(report.ReportLines(), expected);
}

TEST(MirrorWnd, AViewThatFailsToCloseWithItsWorldGoesToTheReport) {
  struct FailingClose : worldtest::RecordingMirror {
    using RecordingMirror::RecordingMirror;
    // The base closing runs first, so the close is counted and the view is off the list before the
    // exception leaves.
    void CloseMirror() override {
      RecordingMirror::CloseMirror();
      throw std::runtime_error("close failed");
    }
  };
  const PersonAndReport seen;
  const platform::HeadlessUserInteraction& ui = seen.ui;
  const platform::RecordingMainWindow& report = seen.report;
  auto world = std::make_unique<TWorld>();
  worldtest::RecordingMirror first(*world, true);
  FailingClose failing(*world, false);
  // Closing happens inside the world's destructor, which is noexcept by default: an exception
  // escaping it would terminate the program. The views live on the stack and outlast the world, so
  // their counters can still be read.
  world.reset();
  EXPECT_EQ(first.closes, 1) << "the views listed before it are closed all the same";
  EXPECT_EQ(failing.closes, 1);
  EXPECT_TRUE(ui.Messages().empty()) << "the model shows nothing";
  EXPECT_EQ(report.ReportLines(), std::vector<std::string>{"Окно проекта не закрылось: close failed"});
}

TEST(MirrorWnd, AViewThatClosesWhileNotifiedLeavesTheList) {
  struct ClosingOnRepaint : worldtest::RecordingMirror {
    using RecordingMirror::RecordingMirror;
    // Takes the view off the list while the world is still walking it. With the list {closing,
    // next}, erasing entry 0 moves next to 0, and a plain index loop stepping on to 1 would miss
    // it.
    void RepaintMirror() override {
      RecordingMirror::RepaintMirror();
      CloseMirror();
    }
  };
  TWorld world;
  ClosingOnRepaint closing(world, true);
  worldtest::RecordingMirror next(world, true);
  world.ReDrawMirrors();
  EXPECT_EQ(next.repaints, 1);
  // Stops the test here on a wrong size, since the next line reads entry 0.
  ASSERT_EQ(world.MirrorWindows.size(), 1U);
  EXPECT_EQ(world.MirrorWindows[0], &next);
}

// A view that answers only the world's deletions and its own closing, as a drawing sheet does;
// every other notification keeps the observer's default.
class DeletionsOnlyView : public TMirrorWnd {
 public:
  explicit DeletionsOnlyView(TWorld& world) : world_(&world) { world.AddMirror(this); }
  // A view destroyed while its world still stands must leave the list, or the world would later
  // call a dead object. After a close the pointer is null and nothing is touched.
  ~DeletionsOnlyView() override {
    if (world_ != nullptr) world_->RemoveMirror(this);
  }
  // Keeps the address only, to be compared later; the object itself may be gone by then.
  void ObjectDeleted(const TWorldBasis* obj) noexcept override { deleted.push_back(obj); }
  void CloseMirror() override {
    ++closes;
    if (world_ != nullptr) world_->RemoveMirror(this);
    // Forgets the world, which may be in the middle of its own destruction, so that the view's
    // destructor does not reach into it afterwards.
    world_ = nullptr;
  }

  std::vector<const void*> deleted;
  int closes = 0;

 private:
  TWorld* world_;
};

TEST(MirrorWnd, ADeletedBodyLeavesEveryViewAndTheWorldClosesThemAll) {
  auto world = std::make_unique<TWorld>();
  TBody* body = world->AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  TBody* kept = world->AddBody(std::make_unique<TBody>(kBodyBuilding), false);
  worldtest::RecordingMirror scene(*world, true);
  scene.Show(body);
  scene.Show(kept);
  DeletionsOnlyView sheet(*world);
  DeletionsOnlyView layout(*world);
  const void* gone = body;
  ASSERT_TRUE(world->DeleteBody(body));
  EXPECT_EQ(scene.shown, std::vector<const TWorldBasis*>{kept}) << "the scene window dropped the body";
  for (const DeletionsOnlyView* view : {&sheet, &layout}) {
    // Searches for the address instead of comparing whole lists, so other objects reported along
    // with the body do not matter.
    EXPECT_NE(std::find(view->deleted.begin(), view->deleted.end(), gone), view->deleted.end())
        << "a view that is no scene window hears of the deletion too";
    EXPECT_EQ(std::find(view->deleted.begin(), view->deleted.end(), static_cast<const void*>(kept)), view->deleted.end());
  }
  // The scene's notifications pass by a view that has no use for them.
  EXPECT_NO_THROW(world->ReDrawMirrors());
  EXPECT_NO_THROW(world->ReBuildMirrors());
  EXPECT_NO_THROW(ClearSelectionBuffer(*world));
  world.reset();
  EXPECT_EQ(sheet.closes, 1);
  EXPECT_EQ(layout.closes, 1);
  EXPECT_EQ(scene.closes, 1);
}

}  // namespace

namespace {

TEST(Distances, MeasuredDistancesAreCopiedInAndCleared) {
  TWorld world;
  TAXYZ measured{MakeXYZ(0, 0, 0), MakeXYZ(3, 4, 0)};
  world.AddToDistances(measured);
  // Grows the caller's list after it was handed over: had the world kept a reference, its first
  // entry would now show 3 points, not 2.
  measured.push_back(MakeXYZ(9, 9, 9));
  world.AddToDistances({MakeXYZ(1, 1, 1), MakeXYZ(2, 2, 2)});
  ASSERT_EQ(world.Distances.size(), 2u);
  EXPECT_EQ(world.Distances[0].size(), 2u) << "a copy, not the caller's list";
  world.ClearDistances();
  EXPECT_TRUE(world.Distances.empty());
  // Clearing a list that is already empty must be harmless.
  world.ClearDistances();
  EXPECT_TRUE(world.Distances.empty());
}

}  // namespace
