#pragma once
// What model code asks of the application shell beyond messages and progress: the per-user
// settings folder and the colour schemes loaded at start-up. The main window implements the
// interface in the running program; batch runs get the headless default and tests install a
// fake. Progress of long operations goes through platform::UI().Progress().

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ValueTypes.h"

namespace platform {

// One colour scale: the colour of value v is interpolated between neighbouring colours, the
// first standing for ColorShemeMinValue and each next one ColorShemeStep higher.
struct TColorSheme {
  std::string ColorShemeName;
  int ColorShemeID = 0;
  double ColorShemeStep = 0;
  double ColorShemeMinValue = 0;
  std::vector<TColor> ColorSheme;
  bool Deleted = false;
};

class IShellServices {
 public:
  virtual ~IShellServices() = default;
  // The settings folder, without a trailing separator.
  virtual std::string GetIniDir() const = 0;
  // The colour schemes of the run, kept from start-up to exit.
  virtual const std::vector<TColorSheme>& ColorShemas() const = 0;
};

// The name of the per-user settings folder.
inline constexpr const char* kSettingsFolderName = "hushgrove";

// The settings folder rule: every user keeps the settings in the user's own configuration folder
// joined with the folder name, wherever the program lies (installed, a build run in place, a
// copied folder shared by several users); only when no configuration folder is known do they live
// in the program's own folder. No trailing separator.
std::string SettingsFolderFor(std::string_view programDir, std::string_view userConfigDir,
                              std::string_view folderName);

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config, else empty.
std::string UserConfigDir();

// The folder of the running program file (empty when it cannot be found).
std::string ProgramDir();

// The service when no window is there: the settings folder by SettingsFolderFor for the running
// program (system-wide under /usr/ and /opt/), and no colour schemes until some are set.
class HeadlessShellServices : public IShellServices {
 public:
  std::string GetIniDir() const override;
  const std::vector<TColorSheme>& ColorShemas() const override { return schemes_; }
  void SetColorShemas(std::vector<TColorSheme> schemes) { schemes_ = std::move(schemes); }

 private:
  std::vector<TColorSheme> schemes_;
};

// A shell for tests: the settings folder and the schemes are whatever the test sets.
class FakeShellServices : public IShellServices {
 public:
  explicit FakeShellServices(std::string iniDir = {}) : iniDir_(std::move(iniDir)) {}
  std::string GetIniDir() const override { return iniDir_; }
  const std::vector<TColorSheme>& ColorShemas() const override { return schemes_; }
  void SetIniDir(std::string dir) { iniDir_ = std::move(dir); }
  std::vector<TColorSheme>& Schemes() { return schemes_; }

 private:
  std::string iniDir_;
  std::vector<TColorSheme> schemes_;
};

// The service in force; never null (the headless default stands until one is installed).
IShellServices& Shell();

// Installs a service and returns the one it replaces (null for the built-in default).
// Installing null restores the default. Done at start-up or in a test, never while
// calculations run on other threads.
std::unique_ptr<IShellServices> InstallShellServices(std::unique_ptr<IShellServices> service);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedShellServices {
 public:
  explicit ScopedShellServices(std::unique_ptr<IShellServices> service);
  ~ScopedShellServices();
  ScopedShellServices(const ScopedShellServices&) = delete;
  ScopedShellServices& operator=(const ScopedShellServices&) = delete;

 private:
  std::unique_ptr<IShellServices> previous_;
};

}  // namespace platform
