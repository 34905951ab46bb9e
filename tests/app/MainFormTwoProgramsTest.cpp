// One project file and two running programs: the second opens it only after a question, and no
// save replaces what the other program saved without asking first.

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "app/MainFormTestSupport.h"
#include "app/SaveQuestions.h"
#include "app/WorldFiles.h"
#include "platform/AtomicFile.h"
#include "platform/OpenMark.h"
#include "project/ReplaceHazards.h"

namespace {

using namespace mainformtest;

class MainFormTwoPrograms : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    form->show();
  }


};

// The other program holds the project's mark: the question names the project and who holds it;
// cancelled, nothing opens; read-only, the project opens, says so in the caption, and neither
// Ctrl+S nor auto-save replaces its file; anyway, it opens as any other.
TEST_F(MainFormTwoPrograms, AProjectOpenInAnotherProgramOpensOnlyAfterAQuestion) {
  const std::string project = WriteSmallProject("общий");
  const std::string text = ReadText(project);
  platform::OpenMark otherProgram(project);
  ASSERT_TRUE(otherProgram.Held());

  person->QueueAnswer(platform::Answer::Cancel);
  EXPECT_FALSE(form->OpenWorld(project));
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions().back().rfind(kOpenElsewhereStart + project + "\n\r(пользователь ", 0), 0u)
      << Questions().back();
  EXPECT_TRUE(Questions().back().ends_with(kOpenChoices));
  EXPECT_TRUE(form->WorldsList.Empty());

  person->QueueAnswer(platform::Answer::Yes);
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* world = form->ActiveWorld;
  EXPECT_TRUE(world->ReadOnly);
  EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8(kReadOnlyCaption)));
  world->Notes = "правка";
  world->Saved = false;
  // Offered another name only; declined, nothing is written.
  person->QueueAnswer(platform::Answer::No);
  PressCtrlS();
  ASSERT_EQ(Questions().size(), 3u);
  EXPECT_NE(Questions().back().find(kReadOnlyReason), std::string::npos);
  EXPECT_TRUE(Questions().back().ends_with(kSaveAsOnly));
  EXPECT_EQ(ReadText(project), text);
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_EQ(ReadText(project), text);
  EXPECT_NE(ReadText(AutoSaveCopyOf(project)).find("правка"), std::string::npos);
  fs::remove(AutoSaveCopyOf(project));
  // Accepted, the project goes to the new name, and is this program's there.
  const fs::path other = projects / "мой.hgw";
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(other.string());
  PressCtrlS();
  EXPECT_EQ(ReadText(project), text);
  EXPECT_NE(ReadText(other).find("правка"), std::string::npos);
  EXPECT_FALSE(world->ReadOnly);
  EXPECT_FALSE(form->windowTitle().endsWith(QString::fromUtf8(kReadOnlyCaption)));
  EXPECT_TRUE(platform::OpenMark(other.string()).HeldElsewhere());
  form->CloseWorld(world);
  EXPECT_FALSE(platform::OpenMark(other.string()).HeldElsewhere());

  person->QueueAnswer(platform::Answer::No);
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_FALSE(form->ActiveWorld->ReadOnly);
  EXPECT_EQ(Questions().size(), 5u);
}

// A copy opened «Нет — открыть всё равно» may save the project: it is known to every program that
// opens the project after it, also once the first holder has let go; a copy opened read-only, which
// may not save the project, is not.
TEST_F(MainFormTwoPrograms, ACopyOpenedAnywayIsKnownToTheProgramsAfterIt) {
  const std::string project = WriteSmallProject("общий");
  for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
    const bool anyway = answer == platform::Answer::No;
    SCOPED_TRACE(anyway ? "anyway" : "read-only");
    auto first = std::make_unique<platform::OpenMark>(project);
    person->QueueAnswer(answer);
    ASSERT_TRUE(form->OpenWorld(project));
    TWorld* world = form->ActiveWorld;
    EXPECT_EQ(world->ReadOnly, !anyway);
    first.reset();
    EXPECT_EQ(platform::OpenMark(project).HeldElsewhere(), anyway);
    form->CloseWorld(world);
    EXPECT_FALSE(platform::OpenMark(project).HeldElsewhere());
  }
}

// A project no other program holds opens without a question, and holds its mark until closed.
TEST_F(MainFormTwoPrograms, AnOpenProjectIsMarkedUntilItCloses) {
  const std::string project = WriteSmallProject("свой");
  ASSERT_TRUE(form->OpenWorld(project));
  EXPECT_TRUE(Questions().empty());
  EXPECT_TRUE(platform::OpenMark(project).HeldElsewhere());
  form->CloseWorld(form->ActiveWorld);
  EXPECT_FALSE(platform::OpenMark(project).HeldElsewhere());
  EXPECT_EQ(testsupport::EntryCount(projects), 1);
}

// The other program saved the project after this one read it: Ctrl+S without an edit asks before
// its work is replaced, cancelled keeps it, and auto-save writes its own copy; told to replace,
// the save replaces it, and the next save asks nothing.
TEST_F(MainFormTwoPrograms, ASaveNeverReplacesWhatAnotherProgramSavedWithoutAsking) {
  const std::string project = WriteSmallProject("общий");
  ASSERT_TRUE(form->OpenWorld(project));
  TWorld* world = form->ActiveWorld;
  const std::string theirs = ReadText(project) + "<!-- their edit -->\n";
  ASSERT_TRUE(platform::WriteFileAtomically(project, theirs));

  person->QueueAnswer(platform::Answer::Cancel);
  PressCtrlS();
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_NE(Questions().back().find(kChangedOnDiskReason), std::string::npos) << Questions().back();
  EXPECT_EQ(Questions().back().find(kReadWithLossesReason), std::string::npos);
  EXPECT_EQ(ReadText(project), theirs);
  world->Saved = false;
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_EQ(ReadText(project), theirs);
  EXPECT_TRUE(fs::exists(AutoSaveCopyOf(project)));
  fs::remove(AutoSaveCopyOf(project));

  person->QueueAnswer(platform::Answer::No);
  PressCtrlS();
  EXPECT_NE(ReadText(project), theirs);
  EXPECT_TRUE(world->Saved);
  world->Saved = false;
  PressCtrlS();
  EXPECT_EQ(Questions().size(), 2u);
  EXPECT_TRUE(world->Saved);
  // Auto-save goes to the project file again.
  world->Notes = "снова";
  form->OnAutoSave(form->TimerOf(world));
  EXPECT_NE(ReadText(project).find("снова"), std::string::npos);
  EXPECT_FALSE(fs::exists(AutoSaveCopyOf(project)));
}

}  // namespace
