#include "platform/ShellServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;

namespace {

// Every user's settings live in the user's own configuration folder, wherever the program lies; the
// program's folder only when no configuration folder is known.
TEST(ShellServices, SettingsFolderRule) {
  const struct {
    const char* programDir;
    const char* configDir;
    const char* expected;
  } cases[] = {
      {"/usr/bin", "/home/ann/.config", "/home/ann/.config/hushgrove"},
      {"/opt/hushgrove/bin/", "/home/ann/.config/", "/home/ann/.config/hushgrove"},
      {"/home/ann/hushgrove", "/home/ann/.config", "/home/ann/.config/hushgrove"},
      {"/srv/shared/build/", "/home/bob/.config", "/home/bob/.config/hushgrove"},
      {"/usr/bin", "", "/usr/bin"},
      {"/home/ann/hushgrove/", "", "/home/ann/hushgrove"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsFolderFor(c.programDir, c.configDir, kSettingsFolderName), c.expected) << c.programDir;
}

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ShellServices, UserConfigFolder) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg/");
    EXPECT_EQ(UserConfigDir(), "/tmp/cfg");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", "/home/ann");
    EXPECT_EQ(UserConfigDir(), "/home/ann/.config");
  }
}

TEST(ShellServices, HeadlessDefaultKeepsSettingsInTheUsersFolderEvenForABuildTreeProgram) {
  // The test program runs from the build tree; its settings go to the user's folder all the same.
  ASSERT_FALSE(ProgramDir().empty());
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(HeadlessShellServices().GetIniDir(), "/tmp/cfg/hushgrove");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(HeadlessShellServices().GetIniDir(), ProgramDir()) << "no user folder known";
  }
  EXPECT_TRUE(HeadlessShellServices().ColorShemas().empty());
}

TEST(ShellServices, InstalledServiceIsUsedAndRestored) {
  const std::string before = Shell().GetIniDir();
  {
    auto fake = std::make_unique<FakeShellServices>("/tmp/settings");
    fake->Schemes().push_back(TColorSheme{"Шум", 1, 5, 40, {0xFF, 0xFF00}, false});
    ScopedShellServices scope(std::move(fake));
    EXPECT_EQ(Shell().GetIniDir(), "/tmp/settings");
    ASSERT_EQ(Shell().ColorShemas().size(), 1u);
    EXPECT_EQ(Shell().ColorShemas()[0].ColorShemeName, "Шум");
  }
  EXPECT_EQ(Shell().GetIniDir(), before);
}

}  // namespace
