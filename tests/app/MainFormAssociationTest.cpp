// The main window's file association commands on temporary user folders: "Ассоциировать .hgw с
// программой" writes the MIME type, the desktop entry running this program and the default
// application; the hidden removal takes exactly that away again.

#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <string>

#include "app/FileAssociation.h"
#include "app/MainFormTestSupport.h"
#include "support/ScopedEnvironment.h"

namespace {

using namespace mainformtest;

class MainFormAssociation : public ::testing::Test, public MainFormFixture {
 protected:
  // The inherited dir is ready here because a base class is constructed before the members. Both
  // variables are set before the test body calls Start().
  testsupport::ScopedEnvironmentVariable dataHome{"XDG_DATA_HOME", (dir / "xdg-data").string()};
  testsupport::ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME", (dir / "xdg-config").string()};
};

}  // namespace

TEST_F(MainFormAssociation, TheCommandRegistersThisProgramForProjectFilesAndTheHiddenOneRemovesIt) {
  ASSERT_TRUE(Start());
  QAction* associate = form->Action("AssociateHGFiles");
  QAction* remove = form->Action("Action7");
  // Qt marks a caption's shortcut letter with '&'; text() returns a copy, so stripping it leaves
  // the action unchanged.
  EXPECT_EQ(associate->text().remove('&'), QString::fromUtf8("Ассоциировать .hgw с программой"));
  // Neither command is visible, so the test triggers the actions directly.
  EXPECT_FALSE(associate->isVisible());
  EXPECT_FALSE(remove->isVisible());

  associate->trigger();
  const fs::path entry = dir / "xdg-data" / "applications" / "Hushgrove.desktop";
  const fs::path package = dir / "xdg-data" / "mime" / "packages" / "Hushgrove.xml";
  // Stops the test here if a file is absent, since the checks below read both.
  ASSERT_TRUE(fs::exists(entry));
  ASSERT_TRUE(fs::exists(package));
  // On Linux this link names the running executable, here the test binary itself.
  const std::string program = fs::read_symlink("/proc/self/exe").string();
  const std::string text = ReadText(entry);
  // The newlines on both sides pin a whole line, so "GenericName=" would not match.
  EXPECT_NE(text.find("\nName=Открыть файл в Тишеград\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=" + QuotedExecArgument(program) + " %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nMimeType=application/x-hushgrove;\n"), std::string::npos) << text;
  EXPECT_NE(ReadText(package).find("<glob pattern=\"*.hgw\"/>"), std::string::npos);
  EXPECT_NE(ReadText(dir / "xdg-config" / "mimeapps.list").find("application/x-hushgrove=Hushgrove.desktop"),
            std::string::npos);
  EXPECT_TRUE(Messages().empty()) << "the association is a convenience: nothing is said";

  remove->trigger();
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(fs::exists(package));
  // The list itself must be gone, not merely emptied of its entry.
  EXPECT_FALSE(fs::exists(dir / "xdg-config" / "mimeapps.list"));
}
