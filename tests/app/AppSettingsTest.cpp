/*
 * Checks how the settings are kept between runs: reading and writing hushgrove.ini, working out
 * the folders, filling the settings folder on a first run and finding the database.
 * ProgramFoldersFor derives the folders from three strings, and PrepareSettingsFolder then brings
 * files into SettingsDir. ReadIni and WriteIni are given a folder, not a file name. The tests that
 * need files make them in a temporary folder of their own, so they share nothing with each other.
 */
#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

// The settings are read from the [options] section, so each test text needs this heading. The
// copying tests also use the result as the exact bytes they expect.
std::string Ini(const std::string& lines) {
  return "[options]\n" + lines;
}

TEST(AppSettings, AMissingFileGivesEveryDefault) {
  testsupport::TempDir dir;
  TAppSettings settings;
  // Two values are set away from their defaults first: ReadIni has to assign the defaults itself,
  // not merely leave alone what the object held.
  settings.doCheckUpdates = false;
  settings.GuideFormWidth = 7;
  // A missing file counts as a successful read.
  EXPECT_TRUE(settings.ReadIni(dir.Path().string()));
  // The default database path lies in the folder handed to ReadIni, not in a fixed place.
  EXPECT_EQ(settings.HGDBName, (dir / "hgbase.db3").string());
  EXPECT_EQ(settings.LastProjectPath, HomeFolder());
  EXPECT_EQ(settings.LastStyle, "");
  EXPECT_TRUE(settings.doCheckUpdates);
  EXPECT_EQ(settings.GuideFormWidth, 300);
  EXPECT_EQ(settings.GuideColWidth, 130);
  EXPECT_FALSE(settings.doAutoSave);
  EXPECT_EQ(settings.AutoSaveInterval, 10);
  EXPECT_EQ(settings.ThemeStyle, "Windows");
}

TEST(AppSettings, ReadingRulesOfTheKeys) {
  struct Case {
    std::string lines;
    int guideWidth;
    int guideColWidth;
    bool checkUpdates;
    bool autoSave;
  };
  // A guide width of 0 or -3 becomes 100, while an absent key gives 300. A column width of 0 or
  // less becomes half the guide width, rounded down and taken after that width was corrected: 301
  // gives 150, and -3 becomes 100 and gives 50. An absent column key stays at 130 even beside a
  // corrected guide width. For the switches 2 counts as on, like any default of true, and 0 as
  // off.
  const Case cases[] = {
      {"GuideWidth=0\n", 100, 130, true, false},
      {"GuideWidth=301\nGuideColWidth=-5\n", 301, 150, true, false},
      {"GuideWidth=-3\nGuideColWidth=0\n", 100, 50, true, false},
      {"CheckUpdates=2\ndoAutoSave=2\n", 300, 130, true, true},
      {"CheckUpdates=0\ndoAutoSave=0\n", 300, 130, false, false},
  };
  for (const Case& c : cases) {
    // A new folder and a new settings object for each case, so no value carries over from the case
    // before.
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "hushgrove.ini", Ini(c.lines));
    TAppSettings settings;
    EXPECT_TRUE(settings.ReadIni(dir.Path().string())) << c.lines;
    EXPECT_EQ(settings.GuideFormWidth, c.guideWidth) << c.lines;
    EXPECT_EQ(settings.GuideColWidth, c.guideColWidth) << c.lines;
    EXPECT_EQ(settings.doCheckUpdates, c.checkUpdates) << c.lines;
    EXPECT_EQ(settings.doAutoSave, c.autoSave) << c.lines;
  }
}

TEST(AppSettings, AnUnknownStyleFallsBackToTheSettingsDatabaseAndTheHomeFolder) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(
      dir / "hushgrove.ini",
      Ini("HGDBName=/data/other.db3\nLastPath=/work/projects\nAutoSaveInterval=3\nThemeStyle=Aqua\n"));
  TAppSettings settings;
  // The unknown style is what makes the read fail; the database and project paths named in the
  // same file are then given up for the defaults.
  EXPECT_FALSE(settings.ReadIni(dir.Path().string()));
  EXPECT_EQ(settings.HGDBName, (dir / "hgbase.db3").string());
  EXPECT_EQ(settings.LastProjectPath, HomeFolder());
  // Read before the failure: kept.
  EXPECT_EQ(settings.AutoSaveInterval, 3);
  EXPECT_EQ(settings.ThemeStyle, "Windows");
  // The counterpart: with each offered style the read succeeds, and the database path from the
  // file stands.
  for (const std::string& style : ThemeStyleNames()) {
    testsupport::WriteFileBytes(dir / "hushgrove.ini",
                                Ini("HGDBName=/data/other.db3\nThemeStyle=" + style + "\n"));
    TAppSettings known;
    EXPECT_TRUE(known.ReadIni(dir.Path().string())) << style;
    EXPECT_EQ(known.HGDBName, "/data/other.db3");
    EXPECT_EQ(known.ThemeStyle, style);
  }
}

TEST(AppSettings, WritesItsNineKeysInOrderAndKeepsTheLastStyleLine) {
  testsupport::TempDir dir;
  // Of the settings, LastStyle is read but not written: the line already in the file stays where
  // it is, and the value set in memory below does not reach it.
  testsupport::WriteFileBytes(dir / "hushgrove.ini", Ini("LastStyle=Старый стиль\n"));
  TAppSettings settings;
  settings.HGDBName = "/db/hgbase.db3";
  settings.LastProjectPath = "/home/eng/проекты";
  settings.doCheckUpdates = false;
  settings.GuideFormWidth = 280;
  settings.GuideColWidth = 120;
  settings.doAutoSave = true;
  settings.AutoSaveInterval = 2;
  settings.ThemeStyle = "Luna";
  settings.LastStyle = "другое";
  settings.SoftwareGlTold = true;
  settings.WriteIni(dir.Path().string());
  // Compared byte for byte, so the order of the keys, the switches written as 0 and 1 and the
  // closing line break are all fixed here. The new keys follow the line that was there before.
  EXPECT_EQ(testsupport::FileBytes(dir / "hushgrove.ini"),
            "[options]\nLastStyle=Старый стиль\nHGDBName=/db/hgbase.db3\nLastPath=/home/eng/проекты\n"
            "CheckUpdates=0\nGuideWidth=280\nGuideColWidth=120\ndoAutoSave=1\nAutoSaveInterval=2\n"
            "ThemeStyle=Luna\nSoftwareGLTold=1\n");
  TAppSettings back;
  EXPECT_TRUE(back.ReadIni(dir.Path().string()));
  EXPECT_EQ(back.HGDBName, settings.HGDBName);
  EXPECT_EQ(back.LastProjectPath, settings.LastProjectPath);
  // The text from the file comes back, not the one the writing object held.
  EXPECT_EQ(back.LastStyle, "Старый стиль");
  EXPECT_TRUE(back.doAutoSave);
  EXPECT_EQ(back.AutoSaveInterval, 2);
  EXPECT_TRUE(back.SoftwareGlTold);
}

TEST(AppSettings, FoldersOfAnInstalledAndOfACopiedProgram) {
  struct Case {
    std::string programDir;
    std::string prefix;
    std::string configDir;
    std::string settingsDir;
    std::string dataDir;
    std::string oldSettingsDir;
  };
  // An installed program has its data in share/hushgrove next to its bin folder; any other uses
  // its own folder for data. The given prefix counts as an installation only for a program under
  // it. /usrlocal/bin is not installed although its path begins with the letters of /usr: whole
  // folder names must match. oldSettingsDir is filled only for a program that is not installed
  // while a configuration folder is known, since only then do the settings move.
  const Case cases[] = {
      {"/usr/bin", "", "/home/eng/.config", "/home/eng/.config/hushgrove", "/usr/share/hushgrove", ""},
      {"/opt/hg/bin", "", "/cfg", "/cfg/hushgrove", "/opt/hg/share/hushgrove", ""},
      {"/srv/tools/bin", "/srv/tools", "/cfg", "/cfg/hushgrove", "/srv/tools/share/hushgrove", ""},
      // A build run in place keeps its settings in the user's folder, no more beside itself.
      {"/home/eng/build", "/srv/tools", "/cfg", "/cfg/hushgrove", "/home/eng/build", "/home/eng/build"},
      {"/usrlocal/bin", "", "/cfg", "/cfg/hushgrove", "/usrlocal/bin", "/usrlocal/bin"},
      // No configuration folder known: the program keeps its settings beside itself.
      {"/usr/bin", "", "", "/usr/bin", "/usr/share/hushgrove", ""},
      {"/home/eng/build", "", "", "/home/eng/build", "/home/eng/build", ""},
  };
  for (const Case& c : cases) {
    const TProgramFolders folders = ProgramFoldersFor(c.programDir, c.prefix, c.configDir);
    EXPECT_EQ(folders.SettingsDir, c.settingsDir) << c.programDir;
    EXPECT_EQ(folders.DataDir, c.dataDir) << c.programDir;
    EXPECT_EQ(folders.ProgramDir, c.programDir);
    EXPECT_EQ(folders.OldSettingsDir, c.oldSettingsDir) << c.programDir;
  }
}

// A program not installed kept its settings and recent files beside itself: the user's folder
// takes them once while it holds none, and keeps them from then on; the database stays with the
// program.
TEST(AppSettings, TheUserFolderTakesTheSettingsKeptBesideTheProgramOnce) {
  testsupport::TempDir dir;
  const fs::path program = dir / "build";
  fs::create_directory(program);
  testsupport::WriteFileBytes(program / "hushgrove.ini", Ini("GuideWidth=222\n"));
  testsupport::WriteFileBytes(program / "recentfiles.txt", "/a.hgw\n");
  testsupport::WriteFileBytes(program / "hgbase.db3", "database");
  // No prefix is given and the temporary folder is no installation, so the program's own folder
  // becomes both DataDir and OldSettingsDir.
  const TProgramFolders folders = ProgramFoldersFor(program.string(), "", (dir / "cfg").string());
  ASSERT_EQ(folders.OldSettingsDir, program.string());
  // The folder may be there already, empty.
  fs::create_directories(folders.SettingsDir);
  // An empty string means success; otherwise the result is the message to show.
  EXPECT_EQ(PrepareSettingsFolder(folders), "");
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/hushgrove.ini"), Ini("GuideWidth=222\n"));
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/recentfiles.txt"), "/a.hgw\n");
  EXPECT_FALSE(fs::exists(dir / "cfg/hushgrove/hgbase.db3"));
  // Once the user's folder holds settings, the old place is not read again.
  testsupport::WriteFileBytes(program / "recentfiles.txt", "/b.hgw\n");
  // The recent files alone are left in the user's folder, and that is enough for it to count as
  // holding settings: the deleted ini is not fetched again, nor is the changed list.
  fs::remove(dir / "cfg/hushgrove/hushgrove.ini");
  EXPECT_EQ(PrepareSettingsFolder(folders), "");
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/recentfiles.txt"), "/a.hgw\n");
  EXPECT_FALSE(fs::exists(dir / "cfg/hushgrove/hushgrove.ini"));
}

TEST(AppSettings, TheFirstRunCopiesTheShippedFilesOnceAndNeverOverwrites) {
  testsupport::TempDir dir;
  const fs::path data = dir / "share";
  fs::create_directory(data);
  testsupport::WriteFileBytes(data / "hushgrove.ini", Ini("GuideWidth=222\n"));
  testsupport::WriteFileBytes(data / "hgbase.db3", "database");
  // Neither the settings folder nor its parent cfg exists yet, so both levels have to be created.
  TProgramFolders folders{(dir / "cfg" / "hushgrove").string(), data.string(), data.string()};
  EXPECT_EQ(PrepareSettingsFolder(folders), "");
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/hushgrove.ini"), Ini("GuideWidth=222\n"));
  // Here the database is copied along with the ini, unlike for a program run in place.
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/hgbase.db3"), "database");
  EXPECT_FALSE(fs::exists(dir / "cfg/hushgrove/recentfiles.txt")) << "only what the program ships";
  // A second run copies nothing, even newer files.
  testsupport::WriteFileBytes(data / "hushgrove.ini", Ini("GuideWidth=999\n"));
  testsupport::WriteFileBytes(data / "recentfiles.txt", "/a.hgw\n");
  EXPECT_EQ(PrepareSettingsFolder(folders), "");
  EXPECT_EQ(testsupport::FileBytes(dir / "cfg/hushgrove/hushgrove.ini"), Ini("GuideWidth=222\n"));
  EXPECT_FALSE(fs::exists(dir / "cfg/hushgrove/recentfiles.txt"));
}

TEST(AppSettings, AFolderThatCannotBeMadeIsToldAndNothingIsCopied) {
  testsupport::TempDir dir;
  // A plain file in the path makes creating the folder fail whatever rights the test runs with.
  testsupport::WriteFileBytes(dir / "blocker", "a file where the folder should go");
  TProgramFolders folders{(dir / "blocker" / "hushgrove").string(), dir.Path().string(), dir.Path().string()};
  const std::string message = PrepareSettingsFolder(folders);
  // Only this fixed middle part is looked for; the rest of the message is left open.
  EXPECT_NE(message.find(" ошибка при создании пользовательского каталога, с сообщением: "), std::string::npos)
      << message;
}

TEST(AppSettings, TheDatabaseIsTheNamedFileElseTheShippedOne) {
  testsupport::TempDir dir;
  const fs::path data = dir / "data";
  const fs::path settings = dir / "settings";
  fs::create_directories(data);
  fs::create_directories(settings);
  // The files appear step by step, so the order of these checks matters: first neither database
  // exists, which gives an empty string, then only the shipped one, then both.
  EXPECT_EQ(ResolveDatabaseFile((settings / "hgbase.db3").string(), data.string()), "");
  testsupport::WriteFileBytes(data / "hgbase.db3", "db");
  // The fallback looks for hgbase.db3 in the data folder, not for the name that was asked for.
  EXPECT_EQ(ResolveDatabaseFile((settings / "gone.db3").string(), data.string()), (data / "hgbase.db3").string());
  // With both files present the named one wins.
  testsupport::WriteFileBytes(settings / "hgbase.db3", "db");
  EXPECT_EQ(ResolveDatabaseFile((settings / "hgbase.db3").string(), data.string()),
            (settings / "hgbase.db3").string());
}

TEST(AppSettings, TheMissingDatabaseMessageNamesTheProgramFolderOnlyWhenItDiffers) {
  const std::string tail =
      "\n\rЕсли Вы производите обновление - убедитесь, что каталог\n\r распаковки обновления соответствует "
      "каталогу установки программы!";
  // The message names the folder of the missing file, so hgbase.db3 is cut from the path given.
  EXPECT_EQ(MissingDatabaseMessage("/cfg/hushgrove/hgbase.db3", "/usr/share/hushgrove"),
            "Не найдена база данных программы!\n\rРазместите файл hgbase.db3 в каталоге: /cfg/hushgrove\n\r"
            "или в каталоге программы (/usr/share/hushgrove)" +
                tail);
  // The file's folder and the program folder are both /build, so the line about the program folder
  // is dropped.
  EXPECT_EQ(MissingDatabaseMessage("/build/hgbase.db3", "/build"),
            "Не найдена база данных программы!\n\rРазместите файл hgbase.db3 в каталоге: /build" + tail);
}

}  // namespace
