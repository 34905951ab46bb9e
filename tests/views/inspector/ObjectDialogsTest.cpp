// The dialogs a body or a scene raster opens through the views service: what they are bound to,
// the view they get, and a failing dialog that is told, not thrown on.

#include "views/inspector/ObjectDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ViewServices.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"

using interiortest::BuildingWorld;
using platform::TViewRequest;

namespace {

// Records like the default, and lets a test act while "the dialog is open".
class ScriptedViews : public platform::RecordingViewServices {
 public:
  void ShowFloorsDialog(TBody* body) override {
    // The request is recorded before the callback runs, so the order of requests stays that of the
    // calls even if the callback changes the world.
    RecordingViewServices::ShowFloorsDialog(body);
    if (whileOpen) whileOpen();
  }
  // May be left empty; the dialog then closes at once, with nothing happening while it is open.
  std::function<void()> whileOpen;
};

// Both kinds of dialog throw the same text, so a test can look for it in the message the person
// gets.
class FailingViews : public platform::RecordingViewServices {
 public:
  void ShowFloorsDialog(TBody*) override { throw std::runtime_error("нет окна"); }
  void ShowShiftDialog(TWorldBasis*, TMirrorWnd*) override { throw std::runtime_error("нет окна"); }
};

class BodyDialogs : public ::testing::Test {
 protected:
  BodyDialogs() {
    // The raw pointer is taken before ownership moves into the scope. It stays usable for reading
    // the requests as long as the scope holds the service.
    auto service = std::make_unique<ScriptedViews>();
    views = service.get();
    scope = std::make_unique<platform::ScopedViewServices>(std::move(service));
    building.world.ActiveWnd = &scene;
  }
  bodytest::RecordedMessages messages;
  BuildingWorld building;
  worldtest::RecordingMirror scene{building.world, true};
  worldtest::RecordingMirror editor{building.world, false};
  ScriptedViews* views = nullptr;
  // Declared last, so it is destroyed first, while the world and both views still exist.
  std::unique_ptr<platform::ScopedViewServices> scope;
};

}  // namespace

TEST_F(BodyDialogs, TheFloorsDialogGetsTheViewActiveWhenItClosed) {
  // The person activates another view while the dialog is open.
  views->whileOpen = [&] { building.world.ActiveWnd = &editor; };
  // The callback changes the active view during this call. The second request carries editor, not
  // scene, which shows that the view is read after the dialog returns and not before it opens.
  ManageFloors(*building.body);
  const auto& requests = views->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].kind, TViewRequest::Kind::FloorsDialog);
  EXPECT_EQ(requests[0].object, building.body);
  EXPECT_EQ(requests[1].kind, TViewRequest::Kind::FloorsSender);
  EXPECT_EQ(requests[1].wnd, &editor);
}

TEST_F(BodyDialogs, TheShiftDialogIsBoundToTheBodyOrRasterAndTheActiveView) {
  TGLSRaster raster("plan.jpg", &building.world);
  ManageShift(*building.body);
  ManageShift(raster);
  // With a null world there is no active view to take, yet the dialog is still requested, with a
  // null view.
  TGLSRaster orphan("plan.jpg", nullptr);
  ManageShift(orphan);
  const auto& requests = views->Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const TViewRequest& r : requests) EXPECT_EQ(r.kind, TViewRequest::Kind::ShiftDialog);
  EXPECT_EQ(requests[0].object, building.body);
  EXPECT_EQ(requests[0].wnd, &scene);
  EXPECT_EQ(requests[1].object, &raster);
  EXPECT_EQ(requests[1].wnd, &scene);
  EXPECT_EQ(requests[2].object, &orphan);
  EXPECT_EQ(requests[2].wnd, nullptr) << "a raster without a world has no view";
}

TEST_F(BodyDialogs, AFailingDialogIsToldAndGoesNoFurther) {
  // This inner scope takes over from the fixture's service until the test ends, so the calls below
  // reach the throwing dialogs and the outer recorder stays empty, as the last check confirms.
  platform::ScopedViewServices failing(std::make_unique<FailingViews>());
  TGLSRaster raster("plan.jpg", &building.world);
  EXPECT_NO_THROW(ManageFloors(*building.body));
  EXPECT_NO_THROW(ManageShift(*building.body));
  EXPECT_NO_THROW(ManageShift(raster));
  // One message for each of the three calls, so a failure is neither swallowed nor told twice.
  ASSERT_EQ(messages.Messages().size(), 3u);
  for (const std::string& m : messages.Messages()) EXPECT_NE(m.find("нет окна"), std::string::npos) << m;
  EXPECT_TRUE(views->Requests().empty());
}
