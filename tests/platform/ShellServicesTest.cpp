#include "platform/ShellServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;

namespace {

TEST(ShellServices, SettingsFolderRule) {
  const std::vector<std::string> roots{"/usr/", "/opt"};
  const struct {
    const char* programDir;
    const char* configDir;
    const char* expected;
  } cases[] = {
      {"/usr/bin", "/home/ann/.config", "/home/ann/.config/hushgrove"},
      {"/opt/hushgrove/bin/", "/home/ann/.config/", "/home/ann/.config/hushgrove"},
      {"/home/ann/hushgrove", "/home/ann/.config", "/home/ann/hushgrove"},
      {"/home/ann/hushgrove/", "/home/ann/.config", "/home/ann/hushgrove"},
      {"/usrlocal/bin", "/home/ann/.config", "/usrlocal/bin"},
      {"/optimal", "/home/ann/.config", "/optimal"},
      {"/usr/bin", "", "/usr/bin"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsFolderFor(c.programDir, roots, c.configDir, kSettingsFolderName), c.expected)
        << c.programDir;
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

TEST(ShellServices, HeadlessDefaultKeepsSettingsBesideABuildTreeProgram) {
  // The test program runs from the build tree, not from a system-wide installation.
  const std::string programDir = ProgramDir();
  ASSERT_FALSE(programDir.empty());
  if (programDir.rfind("/usr/", 0) == 0 || programDir.rfind("/opt/", 0) == 0)
    GTEST_SKIP() << "the tests run from a system folder";
  EXPECT_EQ(HeadlessShellServices().GetIniDir(), programDir);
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
