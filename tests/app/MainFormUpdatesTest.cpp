// The update check of the main window against an update server on loopback: the answers told,
// the updater window with the description, and its download-page button.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/MainFormTestSupport.h"
#include "app/UpdateCheck.h"
#include "app/UpdateTestServer.h"
#include "app/UpdateTransport.h"
#include "app/Updater.h"
#include "platform/DesktopShell.h"
#include "support/Patience.h"
#include "support/WindowGrab.h"

namespace {

using namespace mainformtest;

class MainFormUpdates : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((dir / "cache").string()));
    auto shell = std::make_unique<platform::RecordingDesktopShell>();
    desktop = shell.get();
    desktopScope = std::make_unique<platform::ScopedDesktopShell>(std::move(shell));
    // No check at start: the settings say so.
    fs::create_directories(dir / "settings");
    WriteText(dir / "settings" / "hushgrove.ini", "[options]\nCheckUpdates=0\n");
    ASSERT_TRUE(Start());
    auto transport = std::make_unique<TUpdateTransport>(server.Base());
    transport->SetTlsConfiguration(updatetest::TrustingConfiguration());
    transport->SetTimeoutMs(5000);
    form->Updates = std::move(transport);
  }
  // Runs the check and waits until the server's answer was handled.
  void Check(bool manual) {
    const int ended = form->Updates->Ended();
    form->ExecuteAction(manual ? "ManualCheckUodates" : "CheckUpdates");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return form->Updates->Ended() > ended; }));
  }

  updatetest::TestUpdateServer server;
  platform::RecordingDesktopShell* desktop = nullptr;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope;
};

}  // namespace

TEST_F(MainFormUpdates, ANewerVersionIsOfferedAndTheUpdaterShowsTheDescriptionAsText) {
  server.Answer("/lastversion.txt", {200, "4=9.9.9\n5=3.3.10\n", ""});
  server.Answer("/update/get_update_descr.php?product=5", {200, "<h1>Исправления</h1>\nстрока 2", ""});
  person->QueueAnswer(platform::Answer::Yes);
  Check(false);
  ASSERT_FALSE(person->Shown().empty());
  EXPECT_EQ(person->Shown().back().text,
            "Имеется обновление для программы: версия 3.3.10 перейти к утилите автообновления?");
  TUpdaterForm* updater = form->UpdaterForm();
  EXPECT_TRUE(updater->isVisible());
  EXPECT_EQ(updater->windowTitle(), QString::fromUtf8("Обновление Тишеград"));
  EXPECT_EQ(updater->MsgLabel->text(), QString::fromUtf8("Имеется обновление программы до версии 3.3.10"));
  EXPECT_EQ(updater->Memo1->toPlainText(), QString::fromUtf8("<h1>Исправления</h1>\nстрока 2"));
  EXPECT_EQ(updater->BitBtn1->text(), QString::fromUtf8("Открыть страницу загрузки обновления"));
  EXPECT_TRUE(updater->BitBtn1->isEnabled());
  EXPECT_EQ(ReadText(dir / "cache" / "hushgrove" / "update_readme.txt"), "<h1>Исправления</h1>\nстрока 2");
  // The two requests as built, and nothing asked for an installer.
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{"/lastversion.txt", "/update/get_update_descr.php?product=5"}));
  // Only the description was written into the cache folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cache" / "hushgrove"), {}), 1);
  testsupport::KeepGrab(*updater, "updater");
}

TEST_F(MainFormUpdates, AnswersAndFailuresAreToldAsTheSilentFlagSays) {
  // Silent: up to date, a 404 and a list without this program show nothing.
  server.Answer("/lastversion.txt", {200, "5=3.3.3", ""});
  Check(false);
  server.Answer("/lastversion.txt", {404, "", ""});
  Check(false);
  server.Answer("/lastversion.txt", {200, "4=1.2.3", ""});
  Check(false);
  EXPECT_TRUE(Messages().empty());
  // An empty answer is told even then.
  server.Answer("/lastversion.txt", {200, "  \n", ""});
  Check(false);
  EXPECT_EQ(Messages(), std::vector<std::string>{UpdateConnectionMessage()});

  // A manual check is no longer silent, for the rest of the run.
  server.Answer("/lastversion.txt", {200, "4=1.2.3", ""});
  Check(true);
  EXPECT_EQ(Messages().back(), "Информация не найдена!");
  EXPECT_FALSE(form->SlientCheckUpdates);
  server.Answer("/lastversion.txt", {404, "", ""});
  Check(false);
  EXPECT_EQ(Messages().back(), UpdateServerErrorMessage());
  server.Answer("/lastversion.txt", {200, std::string(70 * 1024, '5'), ""});
  Check(false);
  EXPECT_EQ(Messages().back(), "Информация не найдена!");
  server.Answer("/lastversion.txt", {200, "5=3.3.3\n", ""});
  Check(false);
  EXPECT_EQ(Messages().back(), "Программа актуальна (версия 3.3.3), обновлений не требуется!");
  // Declined.
  server.Answer("/lastversion.txt", {200, "5=4.0.0\n", ""});
  person->QueueAnswer(platform::Answer::No);
  Check(false);
  EXPECT_EQ(Messages().back(), UpdateDeclinedMessage());
  // Agreed, but the description cannot be had.
  person->QueueAnswer(platform::Answer::Yes);
  Check(false);
  EXPECT_EQ(Messages().back(), UpdateConnectionMessage());
  EXPECT_FALSE(form->UpdaterForm()->isVisible());
  EXPECT_TRUE(form->UpdaterForm()->MsgLabel->text().isEmpty());
}

TEST_F(MainFormUpdates, TheDownloadButtonAsksForUnsavedProjectsThenOpensThePage) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("проект")));
  TWorld* world = form->ActiveWorld;
  world->Saved = false;
  const std::string before = ReadText(world->FileName);
  TUpdaterForm* updater = form->UpdaterForm();
  updater->show();
  updater->BitBtn1->setEnabled(true);
  // Cancel: nothing saved, nothing opened, the button back.
  person->QueueAnswer(platform::Answer::Cancel);
  QTest::mouseClick(updater->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(desktop->OpenedAddresses().empty());
  EXPECT_TRUE(updater->BitBtn1->isEnabled());
  EXPECT_FALSE(world->Saved);
  EXPECT_EQ(ReadText(world->FileName), before);
  // Yes: saved, then the page.
  person->QueueAnswer(platform::Answer::Yes);
  QTest::mouseClick(updater->BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(world->Saved);
  EXPECT_NE(ReadText(world->FileName), before);
  EXPECT_EQ(desktop->OpenedAddresses(), std::vector<std::string>{"https://hushgrove.org/download"});
  EXPECT_FALSE(updater->BitBtn1->isEnabled());
  // The program and the project stay open.
  EXPECT_EQ(form->ActiveWorld, world);
}

TEST_F(MainFormUpdates, TheStartUpSettingFollowsItsTickAndTheNewsPageOpens) {
  QAction* check = form->Action("CheckCheckUpdates");
  EXPECT_FALSE(check->isChecked());
  EXPECT_EQ(check->property("image").toInt(), 59);
  check->trigger();
  EXPECT_TRUE(form->Settings.doCheckUpdates);
  EXPECT_EQ(check->property("image").toInt(), 58);
  check->trigger();
  EXPECT_FALSE(form->Settings.doCheckUpdates);
  form->Action("OpenNews")->trigger();
  EXPECT_EQ(desktop->OpenedAddresses(), std::vector<std::string>{"https://hushgrove.org/eco/news"});
  // Nothing was asked of the server.
  EXPECT_TRUE(server.Requests().empty());
}
