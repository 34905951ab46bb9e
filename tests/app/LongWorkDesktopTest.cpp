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
#include <QMenuBar>
#include <QToolBar>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>
#include <string>
#include <utility>

#include "app/MainFormTestSupport.h"
#include "app/QtUserInteraction.h"
#include "app/progress.h"
#include "app/WorkGate.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "project/ProjectOpening.h"
#include "world/fields/FieldMakers.h"
#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "platform/Feedback.h"
#include "platform/LongWork.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/Patience.h"
#include "support/PrivateDisplay.h"
#include "support/WindowManagerRequests.h"
#include "support/WindowGrab.h"
#include "views/dialogs/MicrofObjProps.h"
#include "views/kit/ValueListEditor.h"
#include "world/selection/WorldSelection.h"

namespace {

namespace fs = std::filesystem;

// The person's desk, slow: each time a work lets the windows answer (its steps, its progress),
// they answer, and the work goes on only after a pause; the first time, the person does what the
// test says meanwhile. Its progress run is the program's progress window.
class SlowDesk : public platform::ScriptedUserInteraction {
 public:
  explicit SlowDesk(QWidget* mainWindow) : window_(mainWindow, *this) {}
  void ProcessMessages() override {
    QCoreApplication::processEvents();
    if (auto act = std::exchange(meanwhile, {})) act();
    QThread::msleep(kStepMs);
    QCoreApplication::processEvents();
  }
  platform::IProgress& Progress() override { return window_; }
  // What the person does while the work runs, once.
  std::function<void()> meanwhile;

 private:
  // The progress window, whose steps let the windows answer as the desk does.
  class StepProgress final : public QtProgress {
   public:
    StepProgress(QWidget* parent, SlowDesk& desk) : QtProgress(parent), desk_(desk) {}
    void SetPGVal(int pos) override {
      QtProgress::SetPGVal(pos);
      desk_.ProcessMessages();
    }

   private:
    SlowDesk& desk_;
  };

  static constexpr unsigned long kStepMs = 5;
  StepProgress window_;
};

class LongWorkDesktop : public ::testing::Test, public mainformtest::MainFormFixture {
 protected:
  void SetUp() override {
    auto slow = std::make_unique<SlowDesk>(form.get());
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


// ---- What the person does during each kind of work -----------------------------------------

// The long work the person starts: a point's calculation from its window, a point group's from
// the tree's command, a field's run.
enum class TWork { Point, Group, Field };

std::string WorkName(TWork work) {
  switch (work) {
    case TWork::Point: return "Point";
    case TWork::Group: return "Group";
    case TWork::Field: return "Field";
  }
  return {};
}

class DuringWork;

// One thing the person does while the work runs: done at the work's first step, after which the
// work goes on only once the program has taken it (held or refused); whether it stops the work;
// what stands once the work has ended and what was held has happened.
struct TPersonsDoing {
  const char* name;
  std::function<void(DuringWork&)> act;
  std::function<bool(DuringWork&)> taken;
  bool stops;
  std::function<void(DuringWork&)> afterwards;
};

const std::vector<TPersonsDoing>& PersonsDoings();

class DuringWork : public LongWorkDesktop, public ::testing::WithParamInterface<std::tuple<TWork, int>> {
 public:
  TWork Work() const { return std::get<0>(GetParam()); }
  const TPersonsDoing& Doing() const { return PersonsDoings()[static_cast<std::size_t>(std::get<1>(GetParam()))]; }
  TWorld& World() const { return *form->ActiveWorld; }

  // The word a refused press is answered with, shown by the pointer.
  static bool WordShown() { return QToolTip::text().toStdString() == platform::kWorkRunningText; }
  bool Held() const { return form->WorkGate()->HeldCount() > 0; }
  std::string ProjectBytes() const { return mainformtest::ReadText(projectFile); }
  // The visible progress window, or none.
  static TProgressForm* ProgressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<TProgressForm*>(window); form != nullptr && form->isVisible()) return form;
    return nullptr;
  }

  void SetUp() override {
    LongWorkDesktop::SetUp();
    if (HasFatalFailure()) return;
    projectFile = World().FileName;
    playground = Point("Детская площадка");
    ASSERT_NE(playground, nullptr);
    group = dynamic_cast<TMicrofsGroup*>(Point("Ф1.1")->WBGroup);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->PointsWithSubgroups().size(), 2u);
    // The levels of whole calculations, to compare with.
    platform::HeadlessFeedback calm;
    ASSERT_FALSE(CalculatePointAlone(*playground, calm));
    wholeAlone = playground->Lp;
    ASSERT_EQ(RecalculatePointGroup(*group, calm), 0);
    for (TMicrofObj* point : group->PointsWithSubgroups()) {
      wholeInGroup[point] = point->Lp;
      point->MarkChanged();
    }
    playground->MarkChanged();
    // A small field of 25 nodes, calculated a node at a time.
    field = AddHorDelone(World(), {MakeXYZ(200, 200, 0), MakeXYZ(240, 200, 0), MakeXYZ(240, 240, 0), MakeXYZ(200, 240, 0)},
                         0, 1.5, 10, calm);
    ASSERT_NE(field, nullptr);
    World().FieldCalcBatchSize = 1;
    World().ActiveDelone = nullptr;
    bytesBefore = ProjectBytes();
    writtenBefore = fs::last_write_time(projectFile);
    own = OpenPointWindow("Детская площадка");
    other = OpenPointWindow("Двор");
    ASSERT_TRUE(own != nullptr && other != nullptr);
    sourcesBefore = World().SoundCommander->Sounds.size();
    pointsBefore = World().SoundCommander->Microfs.size();
  }

  // Starts the work as the person does and returns once its command has returned; the person
  // acts at its first step.
  void RunTheWork() {
    // The window the work starts from has the keyboard (its own activation calculates the point
    // first, with «Авторасчёт»).
    QWidget* from = Work() == TWork::Point ? static_cast<QWidget*>(own) : form.get();
    ASSERT_TRUE(testsupport::ActivateThroughWindowManager(from->winId()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return from->isActiveWindow() && !platform::LongWorkRunning(); }));
    QToolTip::hideText();
    desk->meanwhile = [this] {
      ASSERT_TRUE(platform::LongWorkRunning());
      Doing().act(*this);
      takenInside = testsupport::WaitUntil([this] { return Doing().taken(*this); });
    };
    switch (Work()) {
      case TWork::Point:
        // A click on «Пересчитать УЗД» of the point's window.
        QTest::mouseClick(own->ToolBar->widgetForAction(own->RecalcAction), Qt::LeftButton);
        break;
      case TWork::Group:
        AddToSelection(World(), group, false, true);
        form->ExecuteAction("RecalcMicrofsGroup");
        break;
      case TWork::Field:
        World().ActiveDelone = field;
        form->ExecuteAction("RecalcActiveDelone");
        break;
    }
    EXPECT_FALSE(desk->meanwhile) << "the person acted during the work";
    desk->meanwhile = {};
  }

  // The work's result: whole, or stopped where it stood with nothing half calculated shown.
  void ExpectWholeOrStopped(bool stopped) {
    switch (Work()) {
      case TWork::Point:
        if (stopped) {
          EXPECT_FALSE(playground->Calculated) << "a stopped point shows no level";
        } else {
          ASSERT_TRUE(playground->Calculated);
          EXPECT_EQ(playground->Lp.Day.Okt, wholeAlone.Day.Okt);
          EXPECT_EQ(playground->Lp.Night.La, wholeAlone.Night.La);
        }
        break;
      case TWork::Group:
        for (TMicrofObj* point : group->PointsWithSubgroups()) {
          SCOPED_TRACE(point->Name);
          EXPECT_TRUE(point->Calculated || stopped);
          if (!point->Calculated) continue;
          EXPECT_EQ(point->Lp.Day.Okt, wholeInGroup[point].Day.Okt);
          EXPECT_EQ(point->Lp.Night.La, wholeInGroup[point].Night.La);
        }
        if (stopped) EXPECT_FALSE(group->PointsWithSubgroups().front()->Calculated);
        break;
      case TWork::Field: {
        int calculated = 0;
        for (const TNode* node : field->NodesList) calculated += node->Calculated ? 1 : 0;
        EXPECT_FALSE(field->FieldInCalcProcess);
        if (stopped) {
          EXPECT_LT(calculated, field->NodesList.Count());
        } else {
          EXPECT_EQ(calculated, field->NodesList.Count());
        }
        break;
      }
    }
  }

  std::string projectFile;
  std::string bytesBefore;
  fs::file_time_type writtenBefore;
  TMicrofObj* playground = nullptr;
  TMicrofsGroup* group = nullptr;
  TDelone* field = nullptr;
  TDayNightVals wholeAlone;
  std::map<const TMicrofObj*, TDayNightVals> wholeInGroup;
  QPointer<TMicrofObjPropsForm> own;
  QPointer<TMicrofObjPropsForm> other;
  std::size_t sourcesBefore = 0;
  std::size_t pointsBefore = 0;
  bool takenInside = false;
};

// A press the gate refuses: the word shows, nothing of the model changed.
bool RefusedWithTheWord(DuringWork&) { return DuringWork::WordShown(); }
void NothingChanged(DuringWork& t) {
  EXPECT_EQ(t.World().SoundCommander->Sounds.size(), t.sourcesBefore);
  EXPECT_EQ(t.World().SoundCommander->Microfs.size(), t.pointsBefore);
  EXPECT_EQ(t.ProjectBytes(), t.bytesBefore) << "nothing saved";
  EXPECT_FALSE(t.form->WorldsList.Empty());
}

const std::vector<TPersonsDoing>& PersonsDoings() {
  static const std::vector<TPersonsDoing> doings{
      {"ClosesThePointWindow",
       [](DuringWork& t) { ASSERT_TRUE(testsupport::CloseByTitleBarCross(t.own->winId())); },
       [](DuringWork& t) { return t.Held(); }, false,
       [](DuringWork& t) { EXPECT_TRUE(testsupport::WaitUntil([&] { return t.own == nullptr; })) << "closed after"; }},
      {"ClosesAnotherPointWindow",
       [](DuringWork& t) { ASSERT_TRUE(testsupport::CloseByTitleBarCross(t.other->winId())); },
       [](DuringWork& t) { return t.Held(); }, false,
       [](DuringWork& t) { EXPECT_TRUE(testsupport::WaitUntil([&] { return t.other == nullptr; })) << "closed after"; }},
      {"ClosesTheProjectFromTheMenu",
       [](DuringWork& t) {
         QMenuBar* bar = t.form->menuBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().front()).center());
       },
       RefusedWithTheWord, false,
       [](DuringWork& t) {
         EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
         NothingChanged(t);
       }},
      {"ClosesTheMainWindow",
       [](DuringWork& t) {
         t.person->QueueAnswer(platform::Answer::Yes);  // «закрыть программу?»
         t.person->QueueAnswer(platform::Answer::No);   // the project's changes not saved
         ASSERT_TRUE(testsupport::CloseByTitleBarCross(t.form->winId()));
       },
       [](DuringWork& t) { return t.Held() && platform::RunningWorkStopAsked(); }, true,
       [](DuringWork& t) {
         EXPECT_TRUE(testsupport::WaitUntil([&] { return !t.form->isVisible(); })) << "the program closes after";
         EXPECT_TRUE(t.form->WorldsList.Empty());
         EXPECT_EQ(t.ProjectBytes(), t.bytesBefore);
       }},
      {"DeletesASource",
       [](DuringWork& t) {
         AddToSelection(t.World(), t.World().SoundCommander->Sounds.front().get(), false, true);
         QTest::keyClick(t.form.get(), Qt::Key_Delete);
       },
       RefusedWithTheWord, false, NothingChanged},
      {"DeletesThePoint",
       [](DuringWork& t) {
         AddToSelection(t.World(), t.playground, false, true);
         QTest::keyClick(t.form.get(), Qt::Key_Delete);
       },
       RefusedWithTheWord, false, NothingChanged},
      {"Undoes", [](DuringWork& t) { QTest::keyClick(t.form.get(), Qt::Key_Z, Qt::ControlModifier); },
       RefusedWithTheWord, false, NothingChanged},
      {"TypesIntoTheSheet",
       [](DuringWork& t) {
         QWidget* sheet = t.other->ItemsEditor->viewport();
         QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() * 3 / 4, 8));
         QTest::keyClicks(sheet, "99");
       },
       RefusedWithTheWord, false,
       [](DuringWork& t) {
         EXPECT_EQ(t.Point("Двор")->Name, "Двор");
         NothingChanged(t);
       }},
      {"StartsAnotherCalculation",
       [](DuringWork& t) {
         const int before = t.other->Calculations;
         QTest::mouseClick(t.other->ToolBar->widgetForAction(t.other->RecalcAction), Qt::LeftButton);
         EXPECT_EQ(t.other->Calculations, before) << "not inside the running work";
       },
       RefusedWithTheWord, false, NothingChanged},
      {"PressesCtrlS", [](DuringWork& t) { QTest::keyClick(t.form.get(), Qt::Key_S, Qt::ControlModifier); },
       RefusedWithTheWord, false, NothingChanged},
      {"AutoSaveFallsDue",
       [](DuringWork& t) {
         t.form->ApplyAutoSaveParams(true, 1);
         t.form->OnAutoSave(t.form->TimerOf(&t.World()));
         EXPECT_EQ(fs::last_write_time(t.projectFile), t.writtenBefore) << "nothing written during the work";
       },
       [](DuringWork&) { return true; }, false,
       [](DuringWork& t) {
         ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::last_write_time(t.projectFile) != t.writtenBefore; }))
             << "saved after";
         // The file saved reads back into the same levels.
         platform::HeadlessFeedback calm;
         const TProjectOpening reread = OpenProject(t.projectFile, calm);
         ASSERT_NE(reread.world, nullptr);
         EXPECT_EQ(reread.status, TWorldReadStatus::Ok);
         TMicrofObj* point = nullptr;
         for (const auto& mic : reread.world->SoundCommander->Microfs)
           if (mic->Name == "Детская площадка") point = mic.get();
         ASSERT_NE(point, nullptr);
         ASSERT_FALSE(CalculatePointAlone(*point, calm));
         EXPECT_EQ(point->Lp.Day.Okt, t.wholeAlone.Day.Okt);
         EXPECT_EQ(point->Lp.Night.La, t.wholeAlone.Night.La);
       }},
      {"PressesTheStop",
       [](DuringWork& t) {
         // A press anywhere shows the progress window with its stop, if the work shows none.
         if (DuringWork::ProgressWindow() == nullptr) QTest::mouseClick(t.form->menuBar(), Qt::LeftButton);
         TProgressForm* progress = DuringWork::ProgressWindow();
         ASSERT_NE(progress, nullptr) << "the stop is in sight";
         QTest::mouseClick(progress->SpeedButton1, Qt::LeftButton);
       },
       [](DuringWork&) { return platform::RunningWorkStopAsked(); }, true,
       [](DuringWork& t) {
         EXPECT_EQ(DuringWork::ProgressWindow(), nullptr) << "the progress window goes with the work";
         NothingChanged(t);
       }},
  };
  return doings;
}

// Whatever the person does while a point's, a group's or a field's calculation runs, nothing
// ends the program or changes what the calculation reads: the calculation ends whole, or
// stopped with no level half calculated shown when the person stopped it (the stop, the main
// window's or its own window's close); what was refused said why, what was held happened after.
TEST_P(DuringWork, NothingThePersonDoesPullsTheGroundFromUnderTheWork) {
  RunTheWork();
  EXPECT_TRUE(takenInside) << "the program took what the person did while the work ran";
  // As the work's command has returned, before what was held happens (a close may take the
  // project away).
  const bool ownClose = std::string(Doing().name) == "ClosesThePointWindow" && Work() == TWork::Point;
  ExpectWholeOrStopped(Doing().stops || ownClose);
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !platform::LongWorkRunning() && !Held(); }));
  Doing().afterwards(*this);
  if (form->isVisible()) EXPECT_FALSE(form->WorldsList.Empty()) << "the program runs on with its project";
}

std::vector<int> AllDoings() {
  std::vector<int> indexes;
  for (std::size_t i = 0; i < PersonsDoings().size(); ++i) indexes.push_back(static_cast<int>(i));
  return indexes;
}

INSTANTIATE_TEST_SUITE_P(, DuringWork,
                         ::testing::Combine(::testing::Values(TWork::Point, TWork::Group, TWork::Field),
                                            ::testing::ValuesIn(AllDoings())),
                         [](const ::testing::TestParamInfo<DuringWork::ParamType>& info) {
                           return WorkName(std::get<0>(info.param)) + "_" +
                                  PersonsDoings()[static_cast<std::size_t>(std::get<1>(info.param))].name;
                         });

}  // namespace
