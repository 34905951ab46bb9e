/*
 * Checks how a file extension is tied to the program on a Linux desktop, by comparing the files
 * written with their exact expected text. The fixture points the data and config folders into a
 * temporary folder and records the cache tools' command lines in place of running them, so the
 * user's own settings stay untouched. Quoting of the program path is tested alone first, then
 * again inside a whole desktop entry. Removal is judged by the state of the folders, once with
 * other programs' entries present and once starting from nothing.
 */
#include "app/FileAssociation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Every file below the folder with its content.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  // Keyed by relative path and sorted by the map, so two snapshots compare equal whatever order
  // the folder is walked in. Folders get an entry of their own, which makes an empty one left
  // behind show up.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    files[fs::relative(entry.path(), root).string()] =
        entry.is_regular_file() ? testsupport::FileBytes(entry.path()) : "<folder>";
  }
  return files;
}

// The recording lambda holds this fixture's address, so the object must stay where it was built
// and not be copied or moved.
struct AssociationFixture {
  AssociationFixture() {
    place.dataHome = (dir / "data").string();
    place.configHome = (dir / "config").string();
    // A space and quotes in the path make the full registration go through the Exec escaping as
    // well.
    place.programPath = "/opt/my tools/\"hg\"/hushgrove";
    place.runTool = [this](const std::vector<std::string>& command) { commands.push_back(command); };
  }
  testsupport::TempDir dir;
  TAssociationPlace place;
  std::vector<std::vector<std::string>> commands;
};

}  // namespace

// The program path in Exec is one quoted argument: ", `, $ and \ escaped inside the quotes,
// then every backslash doubled for the key's value and % doubled for the field codes.
TEST(FileAssociation, TheProgramPathIsQuotedAsTheDesktopEntryRulesSay) {
  struct Case {
    std::string path;
    std::string exec;
  };
  // Traced for a"b: the quote becomes \" inside the quotes, then its backslash is doubled, giving
  // a\\"b. A backslash in the path is doubled twice and ends as four.
  for (const Case& c : {Case{"/usr/bin/hushgrove", R"("/usr/bin/hushgrove")"},
                        Case{"/opt/my tools/hushgrove", R"("/opt/my tools/hushgrove")"},
                        Case{R"(/opt/a"b/hg)", R"("/opt/a\\"b/hg")"},
                        Case{"/opt/$HOME/`x`/hg", R"("/opt/\\$HOME/\\`x\\`/hg")"},
                        Case{R"(/opt/back\slash/hg)", R"("/opt/back\\\\slash/hg")"},
                        Case{"/opt/100%/hg", R"("/opt/100%%/hg")"}}) {
    EXPECT_EQ(QuotedExecArgument(c.path), c.exec) << c.path;
  }
}

// Registration writes the MIME package and the desktop entry and makes the program the type's
// default; the caches are refreshed; removal leaves the folders as they were.
TEST(FileAssociation, RegistrationWritesTheTwoFilesAndTheDefaultAndRemovalUndoesIt) {
  AssociationFixture f;
  fs::create_directories(f.dir / "config");
  // Another program's default and a second section are there beforehand, to show that both survive
  // registration and removal.
  std::ofstream(f.dir / "config" / "mimeapps.list") << "[Default Applications]\ntext/plain=editor.desktop\n\n"
                                                    << "[Added Associations]\nimage/png=viewer.desktop;\n";
  fs::create_directories(f.dir / "data" / "applications");
  std::ofstream(f.dir / "data" / "applications" / "other.desktop") << "[Desktop Entry]\n";
  // Has to be taken before the first registration, as it is what removal must bring back.
  const auto before = Snapshot(f.dir.Path());

  RegisterFileAssociation(".hgw", "Hushgrove", "Открыть файл в Тишеград", f.place);
  // The type's name is the class in lower case after "x-", while the file names keep the class as
  // given.
  EXPECT_EQ(testsupport::FileBytes(f.dir / "data/mime/packages/Hushgrove.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-hushgrove\">\n"
            "    <comment>Открыть файл в Тишеград</comment>\n"
            "    <glob pattern=\"*.hgw\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  EXPECT_EQ(testsupport::FileBytes(f.dir / "data/applications/Hushgrove.desktop"),
            "[Desktop Entry]\nType=Application\nName=Открыть файл в Тишеград\nComment=Открыть файл в Тишеград\n"
            "Exec=\"/opt/my tools/\\\\\"hg\\\\\"/hushgrove\" %f\nIcon=x-hushgrove\n"
            "MimeType=application/x-hushgrove;\nTerminal=false\nNoDisplay=true\n");
  // The new default goes straight under its heading, ahead of the line already there.
  EXPECT_EQ(testsupport::FileBytes(f.dir / "config/mimeapps.list"),
            "[Default Applications]\napplication/x-hushgrove=Hushgrove.desktop\ntext/plain=editor.desktop\n\n"
            "[Added Associations]\nimage/png=viewer.desktop;\n");
  // The count is asserted first because both entries are indexed below. The MIME tool is given
  // data/mime, the parent of the packages folder written to.
  ASSERT_EQ(f.commands.size(), 2U);
  EXPECT_EQ(f.commands[0], (std::vector<std::string>{"update-mime-database", (f.dir / "data/mime").string()}));
  EXPECT_EQ(f.commands[1],
            (std::vector<std::string>{"update-desktop-database", (f.dir / "data/applications").string()}));

  RegisterFileAssociation(".hgw", "Hushgrove", "Открыть файл в Тишеград", f.place);
  // The first and the last occurrence are at the same position only when the type is not listed
  // twice.
  EXPECT_EQ(testsupport::FileBytes(f.dir / "config/mimeapps.list").find("application/x-hushgrove"),
            testsupport::FileBytes(f.dir / "config/mimeapps.list").rfind("application/x-hushgrove"))
      << "registering again keeps one line";

  RemoveFileAssociation(".hgw", "Hushgrove", f.place);
  // One removal undoes both registrations. data/mime did not exist before, so the folder itself
  // must go too, while applications stays for other.desktop.
  EXPECT_EQ(Snapshot(f.dir.Path()), before);
}

// A blank description names the entry by the class and gives no comment; a blank extension or
// class writes nothing at all; removal of a registration into empty folders leaves them empty.
TEST(FileAssociation, BlankDescriptionOrBlankNames) {
  AssociationFixture f;
  RegisterFileAssociation(" ", "Hushgrove", "x", f.place);
  RegisterFileAssociation(".hgw", "  ", "x", f.place);
  // Not even an empty folder may be made, so the names have to be checked before any writing
  // starts.
  EXPECT_TRUE(fs::is_empty(f.dir.Path()));
  EXPECT_TRUE(f.commands.empty());

  RegisterFileAssociation(".hgw", "Hushgrove", "  ", f.place);
  const std::string entry = testsupport::FileBytes(f.dir / "data/applications/Hushgrove.desktop");
  // The line ends on both sides tie the match to a whole line, so a longer key or value does not
  // pass.
  EXPECT_NE(entry.find("\nName=Hushgrove\n"), std::string::npos) << entry;
  EXPECT_EQ(entry.find("Comment="), std::string::npos);
  // Unlike the desktop entry, which drops its comment, the MIME package falls back to the class
  // here.
  EXPECT_NE(testsupport::FileBytes(f.dir / "data/mime/packages/Hushgrove.xml").find("<comment>Hushgrove</comment>"),
            std::string::npos);
  EXPECT_EQ(testsupport::FileBytes(f.dir / "config/mimeapps.list"),
            "[Default Applications]\napplication/x-hushgrove=Hushgrove.desktop\n");
  // With nothing else in them, the folders and the defaults file that registration made are
  // deleted, not left empty.
  RemoveFileAssociation(".hgw", "Hushgrove", f.place);
  EXPECT_FALSE(fs::exists(f.dir / "data/mime"));
  EXPECT_FALSE(fs::exists(f.dir / "data/applications"));
  EXPECT_FALSE(fs::exists(f.dir / "config/mimeapps.list"));
}
