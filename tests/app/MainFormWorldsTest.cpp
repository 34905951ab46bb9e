// The open worlds of the main window: opening, failures, closing, the window chooser, the recent
// files and the program's shutdown.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "app/MainFormTestSupport.h"
#include "app/WorldFiles.h"
#include "core/Delone.h"
#include "platform/Feedback.h"
#include "platform/SideFiles.h"
#include "project/XMLData.h"
#include "views/kit/DualList.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/fields/DeloneGroup.h"

namespace {

using namespace mainformtest;

// Each test starts from a main window that has just been started and holds no world. The form, the
// scripted person and the projects folder come from MainFormFixture. The two helpers below serve
// the tests of calculated fields: one builds a field reference, the other puts it into a copy of
// the sample project.
class MainFormWorlds : public ::testing::Test, public MainFormFixture {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests use form without checking
  // it.
  void SetUp() override { ASSERT_TRUE(Start()); }

  // The sample project with its field reference replaced by those given (elements of "Fields").
  std::string SampleWithFields(const std::string& stem, const std::string& fields) {
    // The copy brings the sample's district.hgd and district.hgC into the projects folder with it;
    // the field tests below rely on finding them beside the project.
    const std::string path = CopySample(stem);
    std::string text = ReadText(path);
    const auto begin = text.find("<Fields>");
    // The end is taken past the closing tag, so the old element goes whole and the new text brings
    // its own pair of tags. The sample must hold a Fields element: with begin at npos, replace
    // would throw.
    const auto end = text.find("</Fields>") + std::string("</Fields>").size();
    text.replace(begin, end - begin, "<Fields>" + fields + "</Fields>");
    WriteText(path, text);
    return path;
  }

  // The name and file go into the XML as they are, so they must hold no characters that need
  // escaping, such as an ampersand or an angle bracket.
  static std::string FieldReference(const std::string& name, const std::string& file, int groupId) {
    return "<Field><Name>" + name + "</Name><FileName>" + file + "</FileName><visible>-1</visible><Index>0</Index>" +
           "<GroupID>" + std::to_string(groupId) + "</GroupID><IndexInGroup>0</IndexInGroup></Field>";
  }
};

TEST_F(MainFormWorlds, AnExtensionInCapitalsIsRefused) {
  const std::string project = WriteSmallProject("small");
  const fs::path capitals = projects / "SMALL.HGW";
  // The copy has the same content under a name that differs in case. This needs a file system that
  // tells the two names apart: where they are one file, copy_file throws.
  fs::copy_file(project, capitals);
  EXPECT_FALSE(form->OpenWorld(capitals.string()));
  EXPECT_EQ(Messages(), (std::vector<std::string>{kUnknownExtension}));
  // A refused file leaves no trace: it joins neither the open worlds nor the recent files.
  EXPECT_TRUE(form->WorldsList.Empty());
  EXPECT_TRUE(form->RecentList.Empty());
  // The same bytes under the lower-case name open, which shows that the extension alone was the
  // reason for the refusal.
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_TRUE(form->ActiveWorld->Saved);
  EXPECT_EQ(form->ActiveWorld->Name, "Малый");
}

// A value the reader refused is named in the message of the partial read, so that the person
// finds the element it skipped.
TEST_F(MainFormWorlds, APartialReadNamesTheValuesItRefused) {
  // The first coordinate is not a number, so this one point is skipped while the project around it
  // still opens.
  const std::string project = WriteSmallProject(
      "bad", "<Name>P</Name><Microfs><Microf><Name>РТ 7</Name><Coord>nan:0:1.5</Coord></Microf></Microfs>");
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_EQ(Messages().back(), std::string(kPartialReadWarning) + "\n\r" + kRefusedValuesHeading +
                                   "\n\rрасчётная точка «РТ 7» (Microf) не загружена: координаты (Coord) = «nan:0:1.5» — "
                                   "это не конечное число");
  EXPECT_TRUE(form->ActiveWorld->ReadIncomplete);
  // Three values more than the message lists: the first kRefusedValuesShown are written out and
  // the rest become the closing line with the count 3.
  const std::vector<std::string> many(kRefusedValuesShown + 3, "x");
  const std::string message = PartialReadMessage(many);
  EXPECT_TRUE(message.ends_with("\n\rx\n\r... и ещё 3")) << message;
}

// The reader's own messages come first, each once and in the order of the file, then the message
// of the partial read.
TEST_F(MainFormWorlds, TheReadersMessagesAreToldInOrderBeforeThePartialRead) {
  const std::string project = WriteSmallProject(
      "pictures",
      "<Name>P</Name><BigTextures><BigTexture><FileName>C:\\нет\\a.jpg</FileName></BigTexture>"
      "<BigTexture><FileName>D:/b.bmp</FileName></BigTexture></BigTextures>"
      "<Microfs><Microf><Name>РТ 7</Name><Coord>nan:0:1.5</Coord></Microf></Microfs>");
  ASSERT_TRUE(form->OpenWorld(project));
  const std::vector<std::string> told = Messages();
  // Fatal, because the lines below index the three messages.
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0], std::string(kTextureNotFound) + "C:\\нет\\a.jpg");
  EXPECT_EQ(told[1], std::string(kTextureNotFound) + "D:/b.bmp");
  // rfind from position 0 tests for a prefix; the refused values that follow the warning are left
  // out of the comparison.
  EXPECT_EQ(told[2].rfind(kPartialReadWarning, 0), 0u) << told[2];
}

TEST_F(MainFormWorlds, AFailedReadOpensNoWorldAndAPartialOneOpensUnsaved) {
  const std::string truncated = CopySample("truncated");
  const std::string text = ReadText(truncated);
  // The text stops 3000 bytes after the start of Bodyes, with elements still open, so the read
  // fails as a whole instead of skipping one element.
  WriteText(truncated, text.substr(0, text.find("<Bodyes>") + 3000));
  EXPECT_FALSE(form->OpenWorld(truncated));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), kOpenFailed);
  // After a failed read the window is as it was before: no world, no recent entry and the bare
  // program title.
  EXPECT_TRUE(form->WorldsList.Empty());
  EXPECT_TRUE(form->RecentList.Empty());
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Тишеград 3D"));

  // This file is complete as XML, but its single source has an empty name and is not loaded. That
  // is a partial read: the world opens, and the message gives the path of elements down to the one
  // skipped.
  const std::string partial = WriteSmallProject("partial", "<Name>P</Name><Sources><Source><Name></Name></Source></Sources>");
  const std::string before = ReadText(partial);
  ASSERT_TRUE(form->OpenWorld(partial));
  EXPECT_EQ(Messages().back(),
            PartialReadMessage({"проект «P» (World) / источники данных (Sources) / источник данных (Source) не загружен"}));
  TWorld* world = form->ActiveWorld;
  ASSERT_NE(world, nullptr);
  // An incomplete world counts as changed from the start, so the auto-save tick below has
  // something to write.
  EXPECT_FALSE(world->Saved);
  EXPECT_TRUE(world->ReadIncomplete);
  // The timer's tick never writes over the complete file: it writes a copy of its own.
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_EQ(ReadText(partial), before);
  // A set, because directory_iterator gives the entries in no particular order.
  std::set<std::string> files;
  int marks = 0;
  for (const auto& entry : fs::directory_iterator(projects)) {
    const std::string name = entry.path().filename().string();
    // The mark is recognised through IsOpenMarkOf and counted apart, so its exact name is not
    // fixed here. A mark left behind by the truncated project would not match this project and
    // would show up among the files.
    if (platform::IsOpenMarkOf(partial, name))
      ++marks;
    else
      files.insert(name);
  }
  EXPECT_EQ(files, (std::set<std::string>{"district.hgC", "district.hgd", "partial.hgw", "truncated.hgw",
                                          "partial (автосохранение).hgw"}))
      << "no side file but the copy and the mark of the open project";
  EXPECT_EQ(marks, 1);
}

// The world closed is neither the first nor the last, so the test can tell "the first becomes
// active" from "the neighbour after it becomes active".
TEST_F(MainFormWorlds, ClosingTheActiveWorldOfThreeMakesTheFirstActive) {
  std::vector<TWorld*> worlds;
  for (const char* stem : {"one", "two", "three"}) {
    ASSERT_TRUE(form->OpenWorld(WriteSmallProject(stem, std::string("<Name>") + stem + "</Name>")));
    // OpenWorld makes the new world the active one, so its pointer is taken right after each
    // opening.
    worlds.push_back(form->ActiveWorld);
  }
  // The third world is active after the loop; the second has to be made active before it is
  // closed.
  form->SetActiveWorld(worlds[1]);
  form->CloseWorld(worlds[1]);
  EXPECT_EQ(form->ActiveWorld, worlds[0]);
  // The remaining worlds keep their order.
  EXPECT_EQ(form->WorldsList.Worlds(), (std::vector<TWorld*>{worlds[0], worlds[2]}));
  EXPECT_EQ(form->windowTitle(), QString::fromStdString("Тишеград 3D: one (" + (projects / "one.hgw").string() + ")"));
  form->CloseWorld(worlds[0]);
  form->CloseWorld(worlds[2]);
  EXPECT_EQ(form->ActiveWorld, nullptr);
  // With the last world gone the title loses the project's name and path, and the actions and the
  // chooser that need a world are disabled.
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Тишеград 3D"));
  EXPECT_FALSE(form->Action("SaveProject")->isEnabled());
  EXPECT_FALSE(form->WndComboBox->isEnabled());
}

// An object tree window whose filling fails.
class FailingGuide : public ISceneGuide {
 public:
  // The form fills the tree while it opens a project, so this exception interrupts an opening that
  // has already put the world into the list. The other methods do nothing, because they are there
  // to satisfy the interface.
  void FillGuide(TMirrorWnd*) override { throw std::runtime_error("the tree failed"); }
  void ExpandGuide(TMirrorWnd*) override {}
  void FillVerts() override {}
  void FillEdges() override {}
  void ReAddValuseList() override {}
  void DrawWorlds() override {}
  bool DXFPageActive() const override { return false; }
  TMirrorWnd* SenderWnd() const override { return nullptr; }
  void SetSenderWnd(TMirrorWnd*) override {}
  int Top() const override { return 0; }
  int Width() const override { return 0; }
};

// A world is kept open beside the failing one, so that undoing the failed opening can be seen to
// remove the new world and its timer and nothing else.
TEST_F(MainFormWorlds, AWorldThatFailsAfterJoiningLeavesNeitherWorldNorTimer) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("kept")));
  TWorld* kept = form->ActiveWorld;
  IAutoSaveTimer* keptTimer = form->TimerOf(kept);
  FailingGuide guide;
  // The guide lives on this test's stack while the installed pointer outlives the test, so the
  // previous guide is put back as soon as the opening has failed.
  ISceneGuide* previous = InstallSceneGuide(&guide);
  EXPECT_FALSE(form->OpenWorld(WriteSmallProject("failing")));
  InstallSceneGuide(previous);
  EXPECT_EQ(form->WorldsList.Worlds(), (std::vector<TWorld*>{kept}));
  EXPECT_EQ(form->WorldsList.Count(), 1);
  // The same timer object, not a new one: the kept world's auto-save was not restarted or handed
  // over.
  EXPECT_EQ(form->TimerOf(kept), keptTimer);
  EXPECT_EQ(form->ActiveWorld, kept);
  // The text of the exception follows the general message on a line of its own.
  EXPECT_EQ(Messages().back(), std::string(kOpenFailed) + "\n\rthe tree failed");
  EXPECT_EQ(form->RecentList.Entries(), (std::vector<std::string>{(projects / "kept.hgw").string()}));
  // A view that fails before the world joined leaves nothing either.
  form->MakeWorldView = [](TWorld&) { throw std::runtime_error("scene failed"); };
  // The tree works again by now, so this failure comes from MakeWorldView, which runs at an
  // earlier step.
  EXPECT_FALSE(form->OpenWorld(WriteSmallProject("failing")));
  EXPECT_EQ(form->WorldsList.Count(), 1);
}

// The first world closes before the third opens, so places in the list shift: the second world
// moves from place 1 to 0 and the third takes place 1. A timer tied to a place or a running count
// would then save the wrong project.
TEST_F(MainFormWorlds, EachTimerSavesItsOwnWorldAfterOthersClosed) {
  const std::string first = WriteSmallProject("first", "<Name>Первый</Name>");
  const std::string second = WriteSmallProject("second", "<Name>Второй</Name>");
  const std::string third = WriteSmallProject("third", "<Name>Третий</Name>");
  ASSERT_TRUE(form->OpenWorld(first));
  TWorld* w1 = form->ActiveWorld;
  ASSERT_TRUE(form->OpenWorld(second));
  TWorld* w2 = form->ActiveWorld;
  form->CloseWorld(w1);
  ASSERT_TRUE(form->OpenWorld(third));
  TWorld* w3 = form->ActiveWorld;
  w2->Notes = "заметка второго";
  w3->Notes = "заметка третьего";
  // Both are unsaved, so a tick that reached the wrong world would write its file and be noticed.
  w2->Saved = w3->Saved = false;
  form->OnAutoSave(form->TimerOf(w2));
  EXPECT_NE(ReadText(second).find("заметка второго"), std::string::npos);
  // The word searched for is in both notes, so this catches the third project's own note as well
  // as a mix-up of the two.
  EXPECT_EQ(ReadText(third).find("заметка"), std::string::npos);
  EXPECT_TRUE(w2->Saved);
  EXPECT_FALSE(w3->Saved);
  form->OnAutoSave(form->TimerOf(w3));
  EXPECT_NE(ReadText(third).find("заметка третьего"), std::string::npos);
  EXPECT_TRUE(w3->Saved);
}

TEST_F(MainFormWorlds, MissingFieldFilesAreNamedTogetherAtTheEnd) {
  // Keeps each text handed to the log in order, so that the growth of the list of missing files
  // can be compared step by step.
  struct Log : IReadingLog {
    void SetFileName(const std::string&) override {}
    void AppendMessage(const std::string& m) override { lines.push_back(m); }
    std::vector<std::string> lines;
  };
  // One path is in Windows form and one in POSIX form. The message shows the last part of each,
  // a.hgd and b.hgd, without the folders.
  const std::string project = SampleWithFields(
      "missing", FieldReference("А", "C:\\old\\a.hgd", 0) + FieldReference("Б", "/nowhere/b.hgd", 0));
  // Missing fields do not stop the opening; they are gathered into one message instead of one for
  // each file.
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Не удалось найти и загрузить расчётные поля:\n\ra.hgd\n\rb.hgd\n\r"}));
  EXPECT_TRUE(form->ActiveWorld->DeloneList.empty());
  // The log grows with every miss.
  Log log;
  platform::HeadlessFeedback feedback;
  // A second load on the world already open. It reports both files again, so the world keeps its
  // references to fields that were not found.
  TFieldsLoad load = LoadProjectFields(*form->ActiveWorld, projects.string(), log, feedback);
  // The text starts with the heading, then holds a.hgd after the first miss and both names after
  // the second; load.missing ends equal to the last of these.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Чтение файлов полей ...", "a.hgd\n\r", "a.hgd\n\rb.hgd\n\r"}));
  EXPECT_EQ(load.missing, "a.hgd\n\rb.hgd\n\r");
}

TEST_F(MainFormWorlds, AFieldStoredWithAWindowsPathIsFoundBesideTheProject) {
  // The stored folder does not exist here. The name after the last backslash, district.hgd, is
  // looked for in the project's folder, where the sample's copy lies.
  const std::string project = SampleWithFields("moved", FieldReference("Шум", "C:\\old\\district.hgd", 0));
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(form->ActiveWorld->DeloneList.size(), 1u);
  // The field takes the path where it was found, in place of the stored one.
  EXPECT_EQ(form->ActiveWorld->DeloneList[0]->FileName, (projects / "district.hgd").string());
}

TEST_F(MainFormWorlds, AFieldOfAGroupOutsideTheListJoinsTheFirstGroup) {
  // No group of the sample has the number 7, so the field falls back to the first group.
  const std::string project = SampleWithFields("groups", FieldReference("Шум", "district.hgd", 7));
  ASSERT_TRUE(form->OpenWorld(project));
  ASSERT_EQ(form->ActiveWorld->DeloneList.size(), 1u);
  const TDelone& field = *form->ActiveWorld->DeloneList[0];
  // The number and the pointer must change together; a field left with 7 would disagree with the
  // group that holds it.
  EXPECT_EQ(field.GroupID, form->ActiveWorld->DeloneGroups[0]->GroupID);
  EXPECT_EQ(field.WBGroup, form->ActiveWorld->DeloneGroups[0]);
}

TEST_F(MainFormWorlds, AShortValuesFileIsNamedAtTheEnd) {
  const std::string project = CopySample("short");
  const std::string values = ReadText(projects / "district.hgC");
  // Half of the values are cut off while the field file itself stays whole. The project still
  // opens, and the message names the field by its title, not by its file.
  WriteText(projects / "district.hgC", values.substr(0, values.size() / 2));
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Значения в узлах загружены не полностью для полей:\n\r"
                                                  "Шум на высоте 1,5 м\n\r"}));
}

TEST_F(MainFormWorlds, TheChooserListsEveryViewAndSelectsTheActiveOne) {
  // The form's worlds hold plain pointers to these views, which end with the test body. The worlds
  // are therefore closed before the test returns.
  std::vector<std::unique_ptr<FakeView>> views;
  form->MakeWorldView = [&](TWorld& world) {
    for (int i = 0; i < 2; ++i) {
      views.push_back(std::make_unique<FakeView>());
      world.AddMirror(views.back().get());
    }
    // The later of the two views is active, so after the second project opens the chooser should
    // stand on its last line, index 3.
    world.ActiveWnd = world.MirrorWindows.back();
  };
  form->DescribeView = [&](const TMirrorWnd& view) {
    TViewDescription d;
    // Asked while the first project's views are the only ones made.
    const auto isView = [&](std::size_t k) { return k < views.size() && &view == views[k].get(); };
    // Views are numbered in the order made: 0 and 1 belong to the first project, 2 and 3 to the
    // second. View 1 becomes a building's scene and view 3 a sheet; the others are plain scenes.
    if (isView(1)) {
      d.kind = TViewKind::BuildingScene;
      d.buildingName = "Школа";
    } else if (isView(3)) {
      d.kind = TViewKind::Sheet;
    } else {
      d.kind = TViewKind::Scene;
    }
    return d;
  };
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a", "<Name>А</Name>")));
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("b", "<Name>Б</Name>")));
  ASSERT_EQ(form->WndComboBox->count(), 4);
  EXPECT_EQ(form->WndComboBox->itemText(0), QString::fromUtf8("Сцена:А; окно #1"));
  EXPECT_EQ(form->WndComboBox->itemText(1), QString::fromUtf8("Сцена:А; здание:Школа"));
  EXPECT_EQ(form->WndComboBox->itemText(2), QString::fromUtf8("Сцена:Б; окно #1"));
  // Windows are numbered within their own project: the fourth view overall is #2 here. A sheet is
  // captioned like a scene and differs by its image, checked below.
  EXPECT_EQ(form->WndComboBox->itemText(3), QString::fromUtf8("Сцена:Б; окно #2"));
  EXPECT_EQ(form->WndComboBox->currentIndex(), 3);
  // The list is built a second time by calling ChooserItems directly, because it gives the image
  // numbers as plain values.
  const TChooserList list = ChooserItems(form->WorldsList.Worlds(), form->ActiveWorld, form->DescribeView);
  EXPECT_EQ(list.items[3].image, 1);
  EXPECT_EQ(list.items[0].image, 0);
  EXPECT_TRUE(form->WndComboBox->isEnabled());
  form->CloseAllProjects(false);
  EXPECT_EQ(form->WndComboBox->count(), 0);
  EXPECT_FALSE(form->WndComboBox->isEnabled());
  EXPECT_TRUE(views[0]->closed) << "a closed world closes its views";
}

TEST_F(MainFormWorlds, RecentEntriesReopenAndAMissingOneIsToldAndKept) {
  const std::string a = WriteSmallProject("a", "<Name>А</Name>");
  const std::string b = WriteSmallProject("b", "<Name>Б</Name>");
  ASSERT_TRUE(form->OpenWorld(a));
  ASSERT_TRUE(form->OpenWorld(b));
  form->CloseAllProjects(false);
  // Newest first: b was opened last, so the entry at index 1 is a.
  ASSERT_EQ(form->ReopenMenu()->actions().size(), 2);
  QAction* older = form->ReopenMenu()->actions()[1];
  EXPECT_EQ(older->text(), QString::fromStdString(a));
  older->trigger();
  ASSERT_NE(form->ActiveWorld, nullptr);
  EXPECT_EQ(form->ActiveWorld->Name, "А");
  // Reopening moves an entry to the front without adding it twice.
  EXPECT_EQ(form->RecentList.Entries(), (std::vector<std::string>{a, b}));
  fs::remove(b);
  // The action is fetched again, because the order changed: index 1 is now b, whose file has just
  // been removed.
  form->ReopenMenu()->actions()[1]->trigger();
  EXPECT_EQ(Messages().back(), "Файл не найден в указанном размещении: \n" + b);
  // The missing file keeps its entry and its place, and the world already open is not disturbed.
  EXPECT_EQ(form->RecentList.Entries(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(form->WorldsList.Count(), 1);
}

// A project open already is not read a second time from the recent list or the open dialog: its
// world becomes active again and keeps what was changed in it.
TEST_F(MainFormWorlds, AFileOpenAlreadyIsActivatedNotOpenedTwice) {
  std::vector<std::unique_ptr<FakeView>> views;
  form->MakeWorldView = [&](TWorld& world) {
    views.push_back(std::make_unique<FakeView>());
    world.AddMirror(views.back().get());
    world.ActiveWnd = views.back().get();
  };
  const std::string a = WriteSmallProject("a", "<Name>А</Name>");
  const std::string b = WriteSmallProject("b", "<Name>Б</Name>");
  ASSERT_TRUE(form->OpenWorld(a));
  TWorld* first = form->ActiveWorld;
  // The new name is in memory and not in the file. A second read of the file would bring back the
  // old name, so the check below tells activation from reopening.
  first->Name = "А изменённый";
  first->Saved = false;
  ASSERT_TRUE(form->OpenWorld(b));
  ASSERT_EQ(form->ReopenMenu()->actions().size(), 2);
  QAction* older = form->ReopenMenu()->actions()[1];
  ASSERT_EQ(older->text(), QString::fromStdString(a));
  older->trigger();
  EXPECT_EQ(form->WorldsList.Count(), 2);
  EXPECT_EQ(form->ActiveWorld, first);
  EXPECT_EQ(form->ActiveWorld->Name, "А изменённый");
  // Activating an open project from the recent list still moves its entry to the front.
  EXPECT_EQ(form->RecentList.Entries(), (std::vector<std::string>{a, b}));
  // The same file named another way (a relative step) is the same project.
  EXPECT_TRUE(form->OpenWorld((projects / "sub" / ".." / "b.hgw").string()));
  EXPECT_EQ(form->WorldsList.Count(), 2);
  EXPECT_EQ(form->ActiveWorld->Name, "Б");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  // The worlds go before the views made for them.
  form->CloseAllProjects(false);
}

TEST_F(MainFormWorlds, DialogsStartInTheFolderOfTheLastProject) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  form->Action("FileOpen1")->trigger();
  form->Action("FileSaveAs1")->trigger();
  form->Action("LoadDelone")->trigger();
  // Each of the three actions asks for one file name, so the questions stand in the order of the
  // triggers: open, save as, load field.
  const std::vector<platform::FileNameQuestion> asked = person->FileNameQuestions();
  ASSERT_EQ(asked.size(), 3u);
  for (const auto& question : asked) EXPECT_EQ(question.initialDir, projects.string());
  EXPECT_EQ(asked[0].filter, "Проект Тишеград 2.4|*.axl|Проект Тишеград 3D|*.hgw");
  EXPECT_EQ(asked[0].filterIndex, 1);
  // Saving names the project file as opening does.
  EXPECT_EQ(asked[1].filter, "Проект Тишеград 3D|*.hgw");
  EXPECT_EQ(asked[1].kind, platform::FileNameQuestion::Kind::Save);
  EXPECT_EQ(asked[2].filter, "Карта Тишеград 3D|*.hgd");
}

TEST_F(MainFormWorlds, ShutdownAsksOnlyWithWorldsAndKeepsThemOnNo) {
  // No world: nothing asked, settings written, an empty recent list leaves the file alone.
  WriteText(dir / "settings/recentfiles.txt", "/kept/project.hgw\n");
  // The list is emptied in memory after the file was written, so the unchanged text below shows
  // that closing skipped the file.
  form->RecentList = TRecentFiles();
  EXPECT_TRUE(form->FormClose());
  EXPECT_TRUE(person->Shown().empty());
  EXPECT_TRUE(fs::exists(dir / "settings/hushgrove.ini"));
  EXPECT_EQ(ReadText(dir / "settings/recentfiles.txt"), "/kept/project.hgw\n");
}

TEST_F(MainFormWorlds, ShutdownWithWorldsAnsweredNoOrCancelClosesNothing) {
  const std::string a = WriteSmallProject("a");
  ASSERT_TRUE(form->OpenWorld(a));
  person->QueueAnswer(platform::Answer::No);
  // QWidget::close returns false when the window refuses to close, so the answer No is followed
  // here through the real close event.
  EXPECT_FALSE(form->close());
  EXPECT_EQ(person->Shown().back().text, kQuitQuestion);
  EXPECT_EQ(form->WorldsList.Count(), 1);

  form->ActiveWorld->Saved = false;
  // Two questions are asked in turn, whether to quit and whether to save. Agreeing to the first
  // and cancelling the second must still leave the world open.
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueAnswer(platform::Answer::Cancel);
  EXPECT_FALSE(form->FormClose());
  EXPECT_EQ(person->Shown().back().text, SaveChangesQuestion("Малый", a));
  EXPECT_EQ(form->WorldsList.Count(), 1);

  // Yes to both: the unsaved world is saved, then everything closes and the settings are written.
  form->ActiveWorld->Notes = "перед выходом";
  // The first Yes answers the question about quitting, the second the one about saving.
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(form->FormClose());
  EXPECT_TRUE(form->WorldsList.Empty());
  EXPECT_NE(ReadText(projects / "a.hgw").find("перед выходом"), std::string::npos);
  EXPECT_NE(ReadText(dir / "settings/hushgrove.ini").find("LastPath=" + projects.string()), std::string::npos);
  EXPECT_EQ(ReadText(dir / "settings/recentfiles.txt"), (projects / "a.hgw").string() + "\n");
}

// Two open projects of one name, each changed: the question before each closes names its file,
// so that the person knows which one is saved.
TEST_F(MainFormWorlds, TheSaveQuestionNamesTheFileOfEachOfTwoProjectsOfOneName) {
  const std::string a = WriteSmallProject("a");
  const std::string b = WriteSmallProject("b");
  ASSERT_TRUE(form->OpenWorld(a));
  ASSERT_TRUE(form->OpenWorld(b));
  // Freshly opened projects count as saved and would close without a question.
  for (TWorld* world : form->WorldsList.Worlds()) world->Saved = false;
  // One No for each project: both close and neither file is written.
  person->QueueAnswer(platform::Answer::No);
  person->QueueAnswer(platform::Answer::No);
  EXPECT_TRUE(form->CloseAllProjects(true));
  std::vector<std::string> asked = Questions();
  ASSERT_EQ(asked.size(), 2u);
  // Sorted, so the test does not depend on the order in which the projects close.
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"Сохранить изменения в проекте \"Малый\" (файл " + a + ")?",
                                             "Сохранить изменения в проекте \"Малый\" (файл " + b + ")?"}));
}

TEST_F(MainFormWorlds, TheLastViewOfAnUnsavedWorldAsksBeforeItGoes) {
  ASSERT_TRUE(form->OpenWorld(WriteSmallProject("a")));
  TWorld* world = form->ActiveWorld;
  world->Saved = false;
  person->QueueAnswer(platform::Answer::Cancel);
  // QueryCloseWorld gives the answer and leaves the closing to its caller, so the same world can
  // be asked about three times.
  EXPECT_FALSE(form->QueryCloseWorld(world));
  person->QueueAnswer(platform::Answer::No);
  EXPECT_TRUE(form->QueryCloseWorld(world));
  world->Saved = true;
  const auto asked = person->Shown().size();
  EXPECT_TRUE(form->QueryCloseWorld(world));
  EXPECT_EQ(person->Shown().size(), asked) << "a saved world goes without a question";
}

}  // namespace

namespace {

// Builds a layer with one screen running from x 10 to x 60 at the given y. The y is the layer's
// signature: it shows later which layer was imported.
std::string PlanScreenLayer(const std::string& name, int y) {
  const std::string at = std::to_string(y);
  return "<layer><LayerType>1</LayerType><LayerName>" + name +
         "</LayerName><Shields><Shield><ShieldTip>0</ShieldTip><UpH>3</UpH><XY>10:" + at + ":0;60:" + at +
         ":0;</XY></Shield></Shields></layer>";
}

// Answers the layer chooser once it is shown (the reading window runs events before it):
// the second layer offered, then OK.
// whenAsked, if given, runs when the layers are offered, before one is chosen.
void ChooseSecondLayerWhenAsked(const std::function<void()>& whenAsked = {}) {
  // The chooser is answered once it stands on the screen: the modal dialog is the application's
  // before the window system shows it, with its buttons not yet laid out.
  testsupport::WhenDialogShows<TDualListDlg>([whenAsked](TDualListDlg& chooser) {
    // Runs while the opening is still waiting for the dialog, so it sees what the person had been
    // told up to that moment.
    if (whenAsked) whenAsked();
    QListWidget* layers = chooser.SrcList;
    if (layers->count() != 2) {
      ADD_FAILURE() << "the plan's two layers are offered, not " << layers->count();
      // The dialog is dismissed even on a failure: the opening waits for it, and the test would
      // otherwise hang instead of failing.
      chooser.reject();
      return;
    }
    // The click goes to the viewport, which receives the mouse events of a list and whose
    // coordinates visualItemRect uses.
    QTest::mouseClick(layers->viewport(), Qt::LeftButton, {}, layers->visualItemRect(layers->item(1)).center());
    QTest::mouseClick(chooser.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(chooser.DstList->count(), 1) << "the layer clicked is chosen";
    QTest::mouseClick(chooser.OKBtn, Qt::LeftButton);
  });
}

}  // namespace

TEST_F(MainFormWorlds, APlanFileOpensWithTheChosenLayersAndIsNeverWrittenOver) {
  const fs::path plan = projects / "plan.axl";
  const std::string planText =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Name>План</Name><Xmin>0</Xmin><Ymin>0</Ymin><Xmax>200</Xmax>"
      "<Ymax>100</Ymax><isDrawNet>0</isDrawNet>" +
      PlanScreenLayer("Экраны север", 10) + PlanScreenLayer("Экраны юг", 40) + "</plan>\n";
  WriteText(plan, planText);
  fs::copy_file(plan, projects / "PLAN.AXL");
  EXPECT_FALSE(form->OpenWorld((projects / "PLAN.AXL").string())) << "the extension is compared exactly";
  EXPECT_EQ(Messages().back(), kUnknownExtension);

  // Must be set up before OpenWorld, which does not return until the modal chooser has been
  // answered.
  ChooseSecondLayerWhenAsked();
  ASSERT_TRUE(form->OpenWorld(plan.string()));
  TWorld* world = form->ActiveWorld;
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->Name, "План");
  // One body at y 40 is the screen of the second layer; the first layer, at y 10, was not
  // imported.
  ASSERT_EQ(world->WPolyLineBodyes.size(), 1u);
  EXPECT_DOUBLE_EQ(world->WPolyLineBodyes[0]->Verts[0]->pnt.y, 40);
  EXPECT_FALSE(world->Saved) << "an imported plan is not a saved project";
  EXPECT_FALSE(form->RecentList.Empty());

  // The world is unsaved, so the tick does have something to write, yet the plan is not a project
  // file and must stay as it was.
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_EQ(ReadText(plan.string()), planText) << "auto-save leaves the plan alone";
  const fs::path project = projects / "from-plan.hgw";
  // Saving cannot go back to the plan, so it asks for a name; the answer is queued beforehand.
  person->QueueFileName(project.string());
  EXPECT_TRUE(form->SaveProjectExecute()) << "saving asks for a project name";
  EXPECT_EQ(ReadText(plan.string()), planText);
  EXPECT_TRUE(fs::exists(project));
  EXPECT_TRUE(world->Saved);
}

// A background found nowhere is told when it is met, before the layers are offered, and only once.
TEST_F(MainFormWorlds, APlansMissingBackgroundIsToldBeforeItsLayersAreChosen) {
  const fs::path plan = projects / "background.axl";
  WriteText(
      plan,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Name>План</Name><Xmax>200</Xmax><Ymax>100</Ymax>"
      "<IFileName>D:\\нет.jpg</IFileName>" +
          PlanScreenLayer("Экраны север", 10) + PlanScreenLayer("Экраны юг", 40) + "</plan>\n");
  const std::vector<std::string> expected = {"Не найден файл подложки: D:\\нет.jpg\n\rПодложка отключена!"};
  // Filled from inside OpenWorld by the callback below. Comparing it and the final messages with
  // the same list shows that the message came before the chooser and was not repeated after it.
  std::vector<std::string> toldWhenAsked;
  ChooseSecondLayerWhenAsked([&] { toldWhenAsked = Messages(); });
  ASSERT_TRUE(form->OpenWorld(plan.string()));
  EXPECT_EQ(toldWhenAsked, expected);
  EXPECT_EQ(Messages(), expected);
  ASSERT_NE(form->ActiveWorld, nullptr);
  EXPECT_EQ(form->ActiveWorld->WPolyLineBodyes.size(), 1u);
}

TEST_F(MainFormWorlds, APlanReadInPartIsToldSo) {
  // The second layer holds a screen whose axis stands on one point of the plan: it cannot be built.
  const fs::path plan = projects / "broken.axl";
  WriteText(plan, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plan><Name>План</Name><Xmax>200</Xmax><Ymax>100</Ymax>" +
                      PlanScreenLayer("Экраны север", 10) + PlanScreenLayer("Экраны юг", 40) + "</plan>\n");
  std::string text = ReadText(plan.string());
  // Both texts are 16 characters long, and y 40 occurs in the second layer alone. The end at x 60
  // moves to x 10, so both ends of the axis fall on the point 10:40.
  text.replace(text.find("10:40:0;60:40:0;"), 16, "10:40:0;10:40:0;");
  WriteText(plan, text);
  // The broken layer is the one chosen, so the import has nothing else to bring in.
  ChooseSecondLayerWhenAsked();
  ASSERT_TRUE(form->OpenWorld(plan.string()));
  ASSERT_FALSE(Messages().empty());
  // The whole message is the warning: no list of refused values follows it, unlike in a partly
  // read project above.
  EXPECT_EQ(Messages().back(), kPartialReadWarning);
  ASSERT_NE(form->ActiveWorld, nullptr);
  EXPECT_TRUE(form->ActiveWorld->WPolyLineBodyes.empty()) << "no bare axis stays";
}
