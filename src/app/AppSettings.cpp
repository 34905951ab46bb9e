/*
 * Works out where the program keeps its settings and data, prepares the settings folder, and reads
 * and writes the ini file there. ProgramFoldersFor computes the paths from text, and
 * PrepareSettingsFolder then creates the folder and copies in the first files. That has to happen
 * before WriteIni, since an ini file already in place makes the preparation skip its copying.
 * ResolveDatabaseFile falls back to the data folder when the configured database is absent.
 */
#include "app/AppSettings.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include "noise/model/DataModuleUnit.h"
#include "platform/IniFile.h"
#include "platform/ShellServices.h"

namespace fs = std::filesystem;

namespace {

std::string DatabaseIn(const std::string& folder) {
  return JoinPath(folder, TSQLiteDM::kDatabaseFileName);
}

// The size test keeps the root "/" from becoming empty; "/opt//" becomes "/opt".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Compares text with a slash added to both sides, so "/optional" does not count as below "/opt",
// while "/opt" itself does. Links and ".." are not resolved.
bool IsBelow(const std::string& path, const std::string& root) {
  std::string r = WithoutTrailingSlash(root);
  if (r.empty()) return false;
  if (r.back() != '/') r += '/';
  return (WithoutTrailingSlash(path) + "/").compare(0, r.size(), r) == 0;
}

}  // namespace

const std::vector<std::string>& ThemeStyleNames() {
  static const std::vector<std::string> names{"Silver", "Luna", "Light", "Windows", "Smokey Quartz Kamri",
                                                     "Iceberg Classico"};
  return names;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? WithoutTrailingSlash(home) : std::string("/");
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// False means that something threw on the way. The database and project paths then get their
// defaults, while the other fields keep what they held at that moment, including values already
// read.
bool TAppSettings::ReadIni(const std::string& settingsDir) {
  const char* s = kSettingsSection;
  try {
    const platform::IniFile ini(JoinPath(settingsDir, kSettingsFileName));
    HGDBName = ini.ReadString(s, "HGDBName", DatabaseIn(settingsDir));
    LastProjectPath = ini.ReadString(s, "LastPath", HomeFolder());
    LastStyle = ini.ReadString(s, "LastStyle", "");
    doCheckUpdates = ini.ReadBool(s, "CheckUpdates", true);
    GuideFormWidth = ini.ReadInteger(s, "GuideWidth", 300);
    if (GuideFormWidth < 1) GuideFormWidth = 100;
    GuideColWidth = ini.ReadInteger(s, "GuideColWidth", 130);
    // Runs after the width above is corrected: with 0 stored for both, the form gets 100 and the
    // column 50.
    if (GuideColWidth < 1) GuideColWidth = GuideFormWidth / 2;
    doAutoSave = ini.ReadBool(s, "doAutoSave", false);
    AutoSaveInterval = ini.ReadInteger(s, "AutoSaveInterval", 10);
    SoftwareGlTold = ini.ReadBool(s, "SoftwareGLTold", false);
    const std::string style = ini.ReadString(s, "ThemeStyle", "Windows");
    const auto& known = ThemeStyleNames();
    // The throw goes to the handler below, so an unknown style makes the whole read return false
    // and leaves ThemeStyle unchanged.
    if (std::find(known.begin(), known.end(), style) == known.end()) {
      throw std::runtime_error("unknown visual style " + style);
    }
    ThemeStyle = style;
    return true;
  } catch (const std::exception&) {
    HGDBName = DatabaseIn(settingsDir);
    LastProjectPath = HomeFolder();
    return false;
  }
}

// The keys must match those in ReadIni. Exceptions are not caught here and reach the caller.
void TAppSettings::WriteIni(const std::string& settingsDir) const {
  const char* s = kSettingsSection;
  platform::IniFile ini(JoinPath(settingsDir, kSettingsFileName));
  ini.WriteString(s, "HGDBName", HGDBName);
  ini.WriteString(s, "LastPath", LastProjectPath);
  ini.WriteBool(s, "CheckUpdates", doCheckUpdates);
  ini.WriteInteger(s, "GuideWidth", GuideFormWidth);
  ini.WriteInteger(s, "GuideColWidth", GuideColWidth);
  ini.WriteBool(s, "doAutoSave", doAutoSave);
  ini.WriteInteger(s, "AutoSaveInterval", AutoSaveInterval);
  ini.WriteString(s, "ThemeStyle", ThemeStyle);
  ini.WriteBool(s, "SoftwareGLTold", SoftwareGlTold);
  ini.UpdateFile();
}

// An installed program in "/usr/bin" gets a data folder under "/usr/share"; otherwise the data
// lies beside the program.
TProgramFolders ProgramFoldersFor(const std::string& programDir, const std::string& installPrefix,
                                  const std::string& userConfigDir) {
  std::vector<std::string> roots{"/usr/", "/opt/"};
  if (!installPrefix.empty()) roots.push_back(installPrefix);
  TProgramFolders folders;
  folders.ProgramDir = WithoutTrailingSlash(programDir);
  folders.SettingsDir = platform::SettingsFolderFor(programDir, userConfigDir, platform::kSettingsFolderName);
  const bool installed = std::any_of(roots.begin(), roots.end(),
                                     [&](const std::string& root) { return IsBelow(programDir, root); });
  if (installed) {
    // <prefix>/bin/hushgrove ships its files in <prefix>/share/hushgrove.
    const fs::path prefix = fs::path(folders.ProgramDir).parent_path();
    folders.DataDir = (prefix / "share" / platform::kSettingsFolderName).string();
  } else {
    folders.DataDir = folders.ProgramDir;
    // A filled OldSettingsDir later tells PrepareSettingsFolder to take over the old settings.
    if (folders.SettingsDir != folders.ProgramDir) folders.OldSettingsDir = folders.ProgramDir;
  }
  return folders;
}

namespace {

std::string FolderError(const std::string& what, const std::string& path) {
  return "filesystem_error ошибка при создании пользовательского каталога, с сообщением: " + what + " (" + path +
         ")";
}

}  // namespace

// Returns an empty string on success and a message for the user on failure.
std::string PrepareSettingsFolder(const TProgramFolders& folders) {
  std::error_code error;
  if (!fs::exists(folders.SettingsDir, error) &&
      (!fs::create_directories(folders.SettingsDir, error) || error))
    return FolderError(error ? error.message() : std::string("каталог не создан"), folders.SettingsDir);
  const bool holdsSettings = fs::exists(JoinPath(folders.SettingsDir, kSettingsFileName), error) ||
                             fs::exists(JoinPath(folders.SettingsDir, kRecentFilesName), error);
  // Either file is enough to leave the folder as it is, so later starts copy nothing over the
  // user's settings.
  if (holdsSettings) return {};
  // A program not installed takes the settings it kept beside itself, its database staying there;
  // an installed one starts from what it ships.
  const bool moving = !folders.OldSettingsDir.empty();
  std::vector<std::string> names{kSettingsFileName, kRecentFilesName};
  if (!moving) names.push_back(TSQLiteDM::kDatabaseFileName);
  const std::string& source = moving ? folders.OldSettingsDir : folders.DataDir;
  for (const std::string& name : names) {
    const fs::path from = JoinPath(source, name);
    // A missing source file is skipped and is not an error.
    if (!fs::is_regular_file(from, error)) continue;
    fs::copy_file(from, JoinPath(folders.SettingsDir, name), fs::copy_options::skip_existing, error);
    if (error) return FolderError(error.message(), from.string());
  }
  return {};
}

std::string MissingDatabaseMessage(const std::string& databaseFile, const std::string& dataDir) {
  std::string folder = fs::path(databaseFile).parent_path().string();
  std::string text = "Не найдена база данных программы!\n\rРазместите файл hgbase.db3 в каталоге: " + folder;
  // When both folders are the same, the second location is left out.
  if (WithoutTrailingSlash(folder) != WithoutTrailingSlash(dataDir)) {
    text += "\n\rили в каталоге программы (" + dataDir + ")";
  }
  text += "\n\rЕсли Вы производите обновление - убедитесь, что каталог\n\r распаковки обновления "
          "соответствует каталогу установки программы!";
  return text;
}

// Checks the configured path first, then the data folder; empty means neither holds a regular
// file.
std::string ResolveDatabaseFile(const std::string& databaseFile, const std::string& dataDir) {
  std::error_code error;
  if (!databaseFile.empty() && fs::is_regular_file(databaseFile, error)) return databaseFile;
  const std::string shipped = DatabaseIn(dataDir);
  if (fs::is_regular_file(shipped, error)) return shipped;
  return {};
}
