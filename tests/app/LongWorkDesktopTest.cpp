// Long work on a real window system (X with openbox) while the person goes on acting, as a person
// does: windows closed by their title bar's ×, clicks and keys into other windows, the program's
// own close. A slow desk lets the windows answer between a calculation's steps only after a pause,
// so that what the person does lands inside the work; nothing the person does may change or delete
// what the work reads, and what was held happens after it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/MainFormTestSupport.h"
#include "app/WorkGate.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/model/NoiseLib.h"
#include "platform/Feedback.h"
#include "platform/LongWork.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/Patience.h"
#include "support/PrivateDisplay.h"
#include "support/WindowManagerRequests.h"
#include "support/WindowGrab.h"
#include "views/dialogs/MicrofObjProps.h"
#include "world/selection/WorldSelection.h"

namespace {

// The person's desk, slow: each time a work lets the windows answer, they answer, and the work
// goes on only after a pause; the first time, the person does what the test says meanwhile.
class SlowDesk : public platform::ScriptedUserInteraction {
 public:
  void ProcessMessages() override {
    QCoreApplication::processEvents();
    if (auto act = std::exchange(meanwhile, {})) act();
    QThread::msleep(kStepMs);
    QCoreApplication::processEvents();
    ++answers;
  }
  // What the person does while the work runs, once.
  std::function<void()> meanwhile;
  int answers = 0;

 private:
  static constexpr unsigned long kStepMs = 15;
};

class LongWorkDesktop : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override {
    auto slow = std::make_unique<SlowDesk>();
    desk = slow.get();
    fixtureDesk = platform::InstallUserInteraction(std::move(slow));
    person = desk;
    ASSERT_TRUE(StartOnTheSample());
    form->show();
    ASSERT_TRUE(testsupport::WaitUntilShown(form.get()));
  }
  void TearDown() override {
    CloseWindowsAndProjects();
    person = static_cast<platform::ScriptedUserInteraction*>(fixtureDesk.get());
    platform::InstallUserInteraction(std::move(fixtureDesk));
  }

  // The point's window as the program opens it, framed by the window manager.
  QPointer<TMicrofObjPropsForm> OpenPointWindow(const std::string& name) {
    TMicrofObj* point = Point(name);
    EXPECT_NE(point, nullptr) << name;
    if (point == nullptr) return nullptr;
    AddToSelection(*form->ActiveWorld, point, false, true);
    form->ExecuteAction("OpenMicrof");
    QPointer<TMicrofObjPropsForm> window = dynamic_cast<TMicrofObjPropsForm*>(point->VisualEditor);
    const bool framed = window != nullptr && testsupport::WaitUntil([&] {
      return window->isVisible() && testsupport::PrivateDisplay::InAFrame(window->winId()) &&
             window->windowHandle()->frameMargins().top() > 0 && !platform::LongWorkRunning();
    });
    EXPECT_TRUE(framed) << name << "'s window shows in a frame";
    return framed ? window : nullptr;
  }

  // The window closed by its title bar's ×, through the window manager.
  static void ClickTitleBarClose(const QWidget& window) {
    ASSERT_TRUE(testsupport::CloseByTitleBarCross(window.winId())) << "the window manager takes the request";
  }

  SlowDesk* desk = nullptr;
  std::unique_ptr<platform::IUserInteraction> fixtureDesk;
};

// A title bar's × asked of the window manager closes the window, as a person's click does.
TEST_F(LongWorkDesktop, TheTitleBarsCrossClosesAWindow) {
  QPointer<TMicrofObjPropsForm> window = OpenPointWindow("Двор");
  ASSERT_NE(window, nullptr);
  testsupport::KeepScreen("point-window-before-its-cross");
  ClickTitleBarClose(*window);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return window == nullptr; })) << "closed and gone";
}

// Two point windows with «Авторасчёт»: the person clicks into the first, which calculates its
// point, and meanwhile closes the second by its title bar's × (the window manager activates it
// first). The second closes once the calculation has ended, calculating nothing; the first shows
// the whole calculation's levels, and the program runs on.
TEST_F(LongWorkDesktop, ClosingAnInactivePointWindowWhileAnotherCalculatesClosesItAfterTheCalculation) {
  TMicrofObj* playground = Point("Детская площадка");
  ASSERT_NE(playground, nullptr);
  ASSERT_TRUE(playground->AutoCalc);
  platform::HeadlessFeedback calm;
  ASSERT_FALSE(CalculatePointAlone(*playground, calm));
  const TDayNightVals whole = playground->Lp;

  QPointer<TMicrofObjPropsForm> first = OpenPointWindow("Детская площадка");
  QPointer<TMicrofObjPropsForm> second = OpenPointWindow("Двор");
  ASSERT_TRUE(first != nullptr && second != nullptr);
  ASSERT_TRUE(testsupport::WaitUntilActive(second));
  const int calculationsOfTheFirst = first->Calculations;
  bool closeAsked = false;
  desk->meanwhile = [&] {
    ClickTitleBarClose(*second);
    // The window system's close reaches the program while the first point calculates.
    closeAsked = testsupport::WaitUntil(
        [&] { return second == nullptr || !second->isVisible() || form->WorkGate()->HeldCount() > 0; });
  };
  // The person clicks into the first window: the window manager activates it.
  ASSERT_TRUE(testsupport::ActivateThroughWindowManager(first->winId()));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return second == nullptr; })) << "the second window closed";
  EXPECT_TRUE(closeAsked) << "the close came while the first point calculated";
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->Calculations, calculationsOfTheFirst);
  EXPECT_TRUE(playground->Calculated);
  EXPECT_EQ(playground->Lp.Day.Okt, whole.Day.Okt) << "the whole calculation's levels";
  EXPECT_EQ(playground->Lp.Night.Okt, whole.Night.Okt);
  EXPECT_EQ(playground->Lp.Day.La, whole.Day.La);
  EXPECT_TRUE(form->isVisible()) << "the program runs on";
  testsupport::KeepScreen("the-other-point-window-closed");
}

}  // namespace
