/*
 * Checks how INI text is read and written, using small files in a temporary folder that each test
 * makes for itself. The reading tests build an IniFile on a path and compare typed reads with the
 * text or with the caller's default. The writing test calls UpdateFile, then checks the result
 * twice: byte for byte through ReadAll, and by value through a second IniFile on the same path. A
 * path that cannot be read fails in the constructor and one that cannot be written fails in
 * UpdateFile, both with EIniFileError.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps line ends as they are on disk, so a comparison sees every byte.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& text) {
  // The unnamed stream closes at the end of the statement, so the text is on disk before an
  // IniFile opens the path.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(IniFile, AMissingFileReadsEveryDefault) {
  testsupport::TempDir dir;
  const platform::IniFile ini((dir / "hushgrove.ini").string());
  EXPECT_FALSE(ini.SectionExists("options"));
  EXPECT_EQ(ini.ReadString("options", "LastPath", "/home"), "/home");
  EXPECT_EQ(ini.ReadInteger("options", "GuideWidth", 300), 300);
  EXPECT_TRUE(ini.ReadBool("options", "CheckUpdates", true));
  EXPECT_TRUE(ini.ReadSection("options").empty());
}

TEST(IniFile, ReadsKeysOfTheirOwnSectionIgnoringLetterCaseAndBlanks) {
  testsupport::TempDir dir;
  const fs::path path = dir / "s.ini";
  WriteAll(path,
           "; comment=1\r\n"
           "[Other]\r\n"
           "GuideWidth=7\r\n"
           "[options]\r\n"
           "  guidewidth = 250 \r\n"
           "CheckUpdates=0\r\n"
           "doAutoSave=2\r\n"
           "Broken=abc\r\n"
           "HGDBName=/a=b/hgbase.db3\r\n"
           "GuideWidth=1\r\n");
  const platform::IniFile ini(path.string());
  // The 7 under [Other] and the later GuideWidth=1 are both passed over.
  EXPECT_EQ(ini.ReadInteger("OPTIONS", "GuideWidth", 0), 250) << "the first key of that section counts";
  EXPECT_FALSE(ini.ReadBool("options", "CheckUpdates", true));
  EXPECT_TRUE(ini.ReadBool("options", "doAutoSave", false)) << "any integer but 0 is true";
  // "abc" is no integer, so a key that exists still yields the caller's default.
  EXPECT_EQ(ini.ReadInteger("options", "Broken", 10), 10);
  EXPECT_TRUE(ini.ReadBool("options", "Broken", true));
  EXPECT_EQ(ini.ReadString("options", "HGDBName", ""), "/a=b/hgbase.db3") << "the value runs from the first =";
  EXPECT_FALSE(ini.ValueExists("options", "comment"));
  // The list keeps file order, each key's own spelling and the repeated key, though reads ignore
  // letter case.
  EXPECT_EQ(ini.ReadSection("options"),
            (std::vector<std::string>{"guidewidth", "CheckUpdates", "doAutoSave", "Broken", "HGDBName", "GuideWidth"}));
}

TEST(IniFile, WritesChangeTheirLineAndKeepEveryOtherLine) {
  testsupport::TempDir dir;
  const fs::path path = dir / "s.ini";
  WriteAll(path,
           "[options]\n"
           "LastStyle=Carbon\n"
           "GuideWidth=250\n"
           "\n"
           "[recent]\n"
           "a=1\n");
  platform::IniFile ini(path.string());
  // The changed line takes the caller's spelling of the key, while the header keeps the file's
  // [options].
  ini.WriteInteger("Options", "guidewidth", 320);
  // A new key goes after the last key of its section, before the blank line that parts it from
  // [recent].
  ini.WriteBool("options", "doAutoSave", true);
  ini.WriteString("new", "ThemeStyle", "Windows");
  ini.UpdateFile();
  EXPECT_EQ(ReadAll(path),
            "[options]\n"
            "LastStyle=Carbon\n"
            "guidewidth=320\n"
            "doAutoSave=1\n"
            "\n"
            "[recent]\n"
            "a=1\n"
            "\n"
            "[new]\n"
            "ThemeStyle=Windows\n");
  const platform::IniFile again(path.string());
  EXPECT_EQ(again.ReadInteger("options", "GuideWidth", 0), 320);
  EXPECT_EQ(again.ReadString("new", "ThemeStyle", ""), "Windows");
}

TEST(IniFile, AFileThatCannotBeReadOrWrittenRaisesTheError) {
  testsupport::TempDir dir;
  EXPECT_THROW(platform::IniFile(dir.Path().string()), platform::EIniFileError) << "a folder is no file";
  // A missing file is no error at construction, even in a missing folder; only the write needs the
  // folder.
  platform::IniFile ini((dir / "missing" / "s.ini").string());
  ini.WriteString("options", "a", "b");
  EXPECT_THROW(ini.UpdateFile(), platform::EIniFileError);
}

}  // namespace
