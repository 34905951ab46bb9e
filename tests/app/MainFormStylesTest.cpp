// The visual styles of the main window: the style actions, the style named by the settings and
// written at exit, and style sheet files.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/MainFormTestSupport.h"
#include "app/VisualStyles.h"
#include "factors/ui/FactorWindowGrab.h"
#include "support/Patience.h"

namespace {

using namespace mainformtest;

class MainFormStyles : public ::testing::Test, public MainFormFixture {
 protected:
  void WriteSettings(const std::string& lines) {
    fs::create_directories(dir / "settings");
    WriteText(dir / "settings" / "hushgrove.ini", "[options]\n" + lines);
  }
  std::string WrittenStyle() const {
    const std::string ini = ReadText(dir / "settings" / "hushgrove.ini");
    const auto at = ini.find("ThemeStyle=");
    return at == std::string::npos ? "" : ini.substr(at + 11, ini.find('\n', at) - at - 11);
  }
  // Clicks the action in the "Вид" menu as a person does.
  void ClickViewMenuItem(const char* actionName) {
    form->show();
    QMenu* view = nullptr;
    for (QAction* menu : form->menuBar()->actions())
      if (menu->text() == QString::fromUtf8("&Вид")) view = menu->menu();
    ASSERT_NE(view, nullptr);
    view->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(testsupport::WaitUntilShown(view));
    QAction* item = form->Action(actionName);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->actionGeometry(item).center());
  }
};

}  // namespace

// Each style action clicked restyles the program, ticks itself alone, and its style is the one
// written at exit.
TEST_F(MainFormStyles, EachStyleActionAppliesItsStyleAndItIsWrittenAtExit) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(form->Action("SetDefaultStyle")->isChecked());
  EXPECT_EQ(form->Styles.Active(), "Windows");
  for (const TStyleAction& style : StyleActions()) {
    ClickViewMenuItem(style.action);
    // The widgets take the application's palette from a posted event.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Styles.Active(), style.style);
    EXPECT_TRUE(form->Action(style.action)->isChecked()) << style.action;
    for (const TStyleAction& other : StyleActions())
      if (other.action != style.action) EXPECT_FALSE(form->Action(other.action)->isChecked()) << other.action;
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), form->Styles.PaletteOf(style.style).color(QPalette::Window));
    EXPECT_EQ(form->palette().color(QPalette::Window), form->Styles.PaletteOf(style.style).color(QPalette::Window))
        << "the main window follows";
  }
  ClickViewMenuItem("SetBlackStyle");
  QCoreApplication::processEvents();
  factorui::KeepGrab(*form, "main-window-dark-style");
  ASSERT_TRUE(form->FormClose());
  EXPECT_EQ(WrittenStyle(), "Smokey Quartz Kamri");
}

// The styles differ: the dark style is dark and the others light.
TEST(VisualStyles, TheDarkStyleIsTheOnlyDarkOne) {
  TVisualStyles styles;
  EXPECT_EQ(styles.Names().size(), 6U);
  for (const std::string& name : styles.Names()) {
    const int lightness = styles.PaletteOf(name).color(QPalette::Window).lightness();
    EXPECT_EQ(lightness < 128, name == "Smokey Quartz Kamri") << name << " " << lightness;
  }
  EXPECT_FALSE(styles.Apply("Aqua"));
  EXPECT_TRUE(styles.Active().empty());
}

// A style file named like a style that is already registered switches to that style without
// reading the file again: a built-in style keeps its own look, a loaded one its first sheet.
TEST(VisualStyles, AFileOfARegisteredStyleNameSwitchesToThatStyle) {
  testsupport::TempDir dir;
  WriteText(dir / "Luna.qss", "QPushButton { border: 3px solid red; }");
  WriteText(dir / "Frames.qss", "QPushButton { border: 1px solid blue; }");
  TVisualStyles styles;
  ASSERT_TRUE(styles.LoadStyleFile((dir / "Luna.qss").string()));
  EXPECT_EQ(styles.Active(), "Luna");
  EXPECT_TRUE(qApp->styleSheet().isEmpty()) << "the built-in style, not the file's sheet";
  EXPECT_EQ(styles.Names().size(), 6U);

  ASSERT_TRUE(styles.LoadStyleFile((dir / "Frames.qss").string()));
  EXPECT_EQ(qApp->styleSheet(), QString("QPushButton { border: 1px solid blue; }"));
  WriteText(dir / "Frames.qss", "QPushButton { border: 9px solid green; }");
  ASSERT_TRUE(styles.Apply("Silver"));
  ASSERT_TRUE(styles.LoadStyleFile((dir / "Frames.qss").string()));
  EXPECT_EQ(styles.Active(), "Frames");
  EXPECT_EQ(qApp->styleSheet(), QString("QPushButton { border: 1px solid blue; }")) << "registered once";
  EXPECT_EQ(styles.Names().size(), 7U);
  ASSERT_TRUE(styles.Apply("Windows"));
}

// The settings' style is applied with its action ticked; a style no action selects ticks none.
TEST_F(MainFormStyles, TheSettingsStyleIsAppliedAndItsActionTicked) {
  WriteSettings("ThemeStyle=Luna\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->Styles.Active(), "Luna");
  for (const TStyleAction& style : StyleActions())
    EXPECT_EQ(form->Action(style.action)->isChecked(), std::string(style.action) == "SetBlueStyle") << style.action;
  EXPECT_EQ(form->Action("SetBlueStyle")->text(), QString::fromUtf8("Голубой стиль"));
}

TEST_F(MainFormStyles, AStyleWithoutAnActionIsAppliedAndTicksNone) {
  WriteSettings("ThemeStyle=Iceberg Classico\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->Styles.Active(), "Iceberg Classico");
  for (const TStyleAction& style : StyleActions()) EXPECT_FALSE(form->Action(style.action)->isChecked()) << style.action;
}

// A style the program does not have, named in the settings: the program starts in the default
// style with its action ticked, and the database and the last folder fall back as after any
// failure of reading the settings (the named database exists and would be taken otherwise).
TEST_F(MainFormStyles, AnUnknownSettingsStyleGivesTheDefaultStyleAndTheFallbacks) {
  const fs::path other = dir / "other";
  fs::create_directories(other);
  testsupport::CopyBuiltReferenceDatabase(other);
  WriteSettings("HGDBName=" + (other / "hgbase.db3").string() + "\nLastPath=" + projects.string() +
                "\nThemeStyle=Aqua\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->Styles.Active(), "Windows");
  for (const TStyleAction& style : StyleActions())
    EXPECT_EQ(form->Action(style.action)->isChecked(), std::string(style.action) == "SetDefaultStyle") << style.action;
  EXPECT_EQ(form->Settings.HGDBName, (data / "hgbase.db3").string());
  EXPECT_EQ(form->Settings.LastProjectPath, HomeFolder());
  ASSERT_TRUE(form->FormClose());
  EXPECT_EQ(WrittenStyle(), "Windows");
}

// A style sheet file becomes a style of its base name, applied; a missing or empty file
// changes nothing.
TEST_F(MainFormStyles, AStyleSheetFileIsRegisteredUnderItsNameAndApplied) {
  ASSERT_TRUE(Start());
  WriteText(dir / "Empty.qss", "  \n");
  WriteText(dir / "Green Frames.qss", "QPushButton { border: 2px solid green; }");
  for (const fs::path& refused : {dir / "Missing.qss", dir / "Empty.qss"}) {
    person->QueueFileName(refused.string());
    form->Action("LoadStyle")->trigger();
    EXPECT_EQ(form->Styles.Active(), "Windows") << refused;
  }
  person->QueueFileName((dir / "Green Frames.qss").string());
  form->Action("LoadStyle")->trigger();
  EXPECT_EQ(form->Styles.Active(), "Green Frames");
  EXPECT_TRUE(form->Styles.Registered("Green Frames"));
  EXPECT_EQ(qApp->styleSheet(), QString("QPushButton { border: 2px solid green; }"));
  EXPECT_EQ(person->FileNameQuestions().back().filter, kStyleFileFilter);
  form->Action("SetSilverStyle")->trigger();
  EXPECT_TRUE(qApp->styleSheet().isEmpty()) << "a built-in style has no sheet";
  ASSERT_TRUE(form->FormClose());
  EXPECT_EQ(WrittenStyle(), "Silver");
}
