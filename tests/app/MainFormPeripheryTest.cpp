// The periphery of the main window: the help page opened by F1 and the about box.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/HelpFile.h"
#include "app/MainFormTestSupport.h"
#include "app/about.h"
#include "factors/ui/FactorWindowGrab.h"
#include "platform/DesktopShell.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

class MainFormPeriphery : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    auto shell = std::make_unique<platform::RecordingDesktopShell>();
    desktop = shell.get();
    desktopScope = std::make_unique<platform::ScopedDesktopShell>(std::move(shell));
    ASSERT_TRUE(Start());
  }
  platform::RecordingDesktopShell* desktop = nullptr;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope;
};

}  // namespace

TEST(AboutTexts, TheVersionLineHasTheBuildOnlyWhenThereIsOne) {
  EXPECT_EQ(ShortVersionText("3.3.3"), "Версия 3.3.3");
  EXPECT_EQ(FullVersionText("3.3.3", 3), "Версия 3.3.3, 64-bit, сборка 3");
  EXPECT_EQ(FullVersionText("3.3.3", 0), "Версия 3.3.3, 64-bit");
}

// F1 in the main window opens the help page of the data folder in the browser; a missing page
// opens nothing and tells nothing. "Справка" stays disabled.
TEST_F(MainFormPeriphery, F1OpensTheHelpPageAndAMissingPageIsSilent) {
  form->show();
  QTest::keyClick(form.get(), Qt::Key_F1);
  EXPECT_TRUE(desktop->Opened().empty());
  WriteText(data / kHelpFileName, "<html></html>");
  QTest::keyClick(form.get(), Qt::Key_F1);
  ASSERT_EQ(desktop->Opened().size(), 1U);
  EXPECT_EQ(desktop->Opened()[0], data / kHelpFileName);
  EXPECT_FALSE(form->Action("HelpContents1")->isEnabled());
  EXPECT_TRUE(Messages().empty());
}

// The about box shows the short version when made and the whole one once activated or when its
// notice is double-clicked.
TEST_F(MainFormPeriphery, TheAboutBoxShowsTheVersionAndTheBuildOnActivation) {
  TAboutBox box("3.3.3", 3);
  EXPECT_EQ(box.Version->text(), QString::fromUtf8("Версия 3.3.3"));
  EXPECT_EQ(box.windowTitle(), QString::fromUtf8("О программе"));
  QTest::mouseDClick(box.Copyright, Qt::LeftButton);
  EXPECT_EQ(box.Version->text(), QString::fromUtf8("Версия 3.3.3, 64-bit, сборка 3"));

  TAboutBox activated("3.3.3", 0);
  activated.show();
  activated.activateWindow();
  ASSERT_TRUE(testsupport::WaitUntilActive(&activated));
  EXPECT_EQ(activated.Version->text(), QString::fromUtf8("Версия 3.3.3, 64-bit"));
  factorui::KeepGrab(activated, "about-box");

  QString shown;
  QTimer::singleShot(0, [&] {
    shown = form->AboutBox()->Version->text();
    QTest::mouseClick(form->AboutBox()->OKButton, Qt::LeftButton);
  });
  form->Action("ShowAbout")->trigger();
  EXPECT_FALSE(form->AboutBox()->isVisible()) << "OK closes the box";
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Версия 3.3.3"))) << shown.toStdString();
}
