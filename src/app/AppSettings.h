#pragma once
// The program's settings between runs: the settings file "hushgrove.ini" of the settings folder
// (section "options"), the settings folder itself, the folder of the files the program ships, the
// first-run copies into a new settings folder and the check that the reference database exists.
//
// Plain C++: the main window reads and writes the record at start-up, at shutdown and when the
// auto-save settings are confirmed.

#include <string>
#include <vector>

inline constexpr const char* kSettingsFileName = "hushgrove.ini";
inline constexpr const char* kRecentFilesName = "recentfiles.txt";
inline constexpr const char* kSettingsSection = "options";

// The settings of the run, with the values a missing file gives.
struct TAppSettings {
  // The reference database file.
  std::string HGDBName;
  // The folder of the last opened project: where the open and save dialogs start.
  std::string LastProjectPath;
  // Read and kept, never written.
  std::string LastStyle;
  bool doCheckUpdates = true;
  // The object tree window's width and the width of its property sheet's first column.
  int GuideFormWidth = 300;
  int GuideColWidth = 130;
  bool doAutoSave = false;
  // Minutes.
  int AutoSaveInterval = 10;
  std::string ThemeStyle = "Windows";
  // The person was told that the scene draws without hardware acceleration: not again.
  bool SoftwareGlTold = false;

  // Reads every key of the settings file in settingsDir; a missing file or key takes its default.
  // A file that cannot be read, or a visual style of no known name, is a failure: the database
  // becomes the settings folder's "hgbase.db3" and the last folder the home folder, the values
  // read before the failure stay and the rest keep what they were. False on a failure.
  bool ReadIni(const std::string& settingsDir);
  // Writes the nine keys in their order (HGDBName, LastPath, CheckUpdates, GuideWidth,
  // GuideColWidth, doAutoSave, AutoSaveInterval, ThemeStyle, SoftwareGLTold) into the settings file of
  // settingsDir, keeping every other line of it. Throws platform::EIniFileError when the file
  // cannot be read or written.
  void WriteIni(const std::string& settingsDir) const;
};

// The names of the visual styles the program knows, as the settings file stores them.
const std::vector<std::string>& ThemeStyleNames();

// The home folder ("/" when unknown): the first folder of the open and save dialogs.
std::string HomeFolder();

// Joins a folder and a name with "/".
std::string JoinPath(const std::string& folder, const std::string& name);

// The folders of a run: the settings folder, the program's folder, the folder of the files the
// program ships ("hgbase.db3" and the first-run copies), and where a program that is not installed
// kept its settings before they moved into the user's folder (empty for an installed program).
struct TProgramFolders {
  std::string SettingsDir;
  std::string ProgramDir;
  std::string DataDir;
  std::string OldSettingsDir;
};

// The folders for a program in programDir: the settings in the user's configuration folder
// (userConfigDir/hushgrove; the program's folder when none is known). Installed (below /usr, /opt
// or the configured install prefix) it ships its files in "<prefix>/share/hushgrove"; elsewhere (a
// build tree, a copied folder) in its own folder, where it also kept its settings before.
TProgramFolders ProgramFoldersFor(const std::string& programDir, const std::string& installPrefix,
                                  const std::string& userConfigDir);

// Makes the settings folder when it does not exist. While it holds neither "hushgrove.ini" nor
// "recentfiles.txt", it takes them once from where the program kept them before (a program not
// installed) or, for an installed program, the shipped "hushgrove.ini", "recentfiles.txt" and
// "hgbase.db3" of the data folder; never over a file. Empty on success, else the message to show;
// start-up goes on either way.
std::string PrepareSettingsFolder(const TProgramFolders& folders);

// The message when the reference database is found neither where the settings name it nor in
// the data folder.
std::string MissingDatabaseMessage(const std::string& databaseFile, const std::string& dataDir);

// The database file to connect: the named one when it exists, else the data folder's
// "hgbase.db3" when that exists; empty (the start-up ends) when neither does.
std::string ResolveDatabaseFile(const std::string& databaseFile, const std::string& dataDir);
