// The developer test bench window worked as a person does: type into the edits, click a button,
// read the memo.

#include "app/dialogs/tests.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "platform/DesktopShell.h"
#include "platform/NumberFormat.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "support/ReportFilesLeft.h"

namespace {

// Selecting the old text first makes the keystrokes replace it instead of adding to it. Real key
// events are sent, so the edit reacts as it would to a person typing.
void Type(QLineEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

TEST(TestBenchWindow, AButtonClickedAfterTypingWritesItsLineAndANonNumberWritesNothing) {
  auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
  // The raw pointer is taken before the move, because the scope owns the object afterwards. It may
  // be used only while the scope lives.
  platform::ScriptedUserInteraction* person = scripted.get();
  platform::ScopedUserInteraction scope(std::move(scripted));
  TForm1 bench;
  bench.show();
  EXPECT_EQ(bench.PointEdit(0, 0)->text(), "0");
  // The first index of PointEdit picks a point and the second its coordinate. Here point 1 becomes
  // (1, 0, 0) and point 2 becomes (0, 1, 0), which makes a right angle at point 0 and gives the 90
  // expected below.
  Type(bench.PointEdit(1, 0), "1");
  Type(bench.PointEdit(2, 1), "1");
  QTest::mouseClick(bench.Button("Angs"), Qt::LeftButton);
  const QStringList lines = bench.Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QString::fromUtf8("ang°=90"));

  // An angle beyond a full turn is brought back into it: 370 - 360 = 10. Only the last line is
  // read, since earlier output may still stand above it.
  Type(bench.PointEdit(0, 0), "370");
  QTest::mouseClick(bench.Button("Button19"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText().split('\n').last(), "10");

  // VectorDistance clears the memo first.
  Type(bench.PointEdit(0, 0), "0");
  // Points (0, 0) and (3, 4) are 5 apart, the 3-4-5 triangle, so both lines must show a whole
  // number.
  Type(bench.PointEdit(1, 0), "3");
  Type(bench.PointEdit(1, 1), "4");
  QTest::mouseClick(bench.Button("VectorDistance"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText(), "new: 5\nold: 5");
  testsupport::KeepGrab(bench, "test-bench");

  // The bad text sits in the z of point 3, which the distance between points 0 and 1 does not use,
  // yet the click is still refused. A second successful run would leave the same memo text, so it
  // is the single message that proves the refusal.
  Type(bench.PointEdit(3, 2), "x");
  QTest::mouseClick(bench.Button("VectorDistance"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText(), "new: 5\nold: 5");
  ASSERT_EQ(person->Messages().size(), 1u);
}

QStringList MemoLines(const TForm1& bench) {
  return bench.Memo1->toPlainText().split('\n');
}

// A failed ASSERT leaves only this helper, not the calling test. It turns an unknown button name
// into a reported failure instead of a click on a null pointer.
void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// Puts a scripted person and a recording desktop in place for as long as it lives. Declare it
// before the form, so that the form is destroyed while both are still installed. The two raw
// pointers borrow from the scopes that own the objects.
struct BenchPerson {
  BenchPerson() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    person = scripted.get();
    interaction = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    auto recording = std::make_unique<platform::RecordingDesktopShell>();
    desktop = recording.get();
    shell = std::make_unique<platform::ScopedDesktopShell>(std::move(recording));
  }
  platform::ScriptedUserInteraction* person = nullptr;
  platform::RecordingDesktopShell* desktop = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> interaction;
  std::unique_ptr<platform::ScopedDesktopShell> shell;
};

TEST(TestBenchWindow, RayCountButtonsAndTheHiddenRingButton) {
  BenchPerson p;
  TForm1 bench;
  bench.show();
  Type(bench.LowLeftEdit, "0");
  Type(bench.UpRightEdit, "60");
  Click(bench.Button("N1"));
  Click(bench.Button("N3"));
  // Both results stand in click order, so the second button adds to the memo rather than clearing
  // it.
  EXPECT_EQ(MemoLines(bench), (QStringList{"N1=25", "N3=0"}));
  // Text that is no number must add no N2 line and must produce exactly one message.
  Type(bench.UpRightEdit, "sixty");
  Click(bench.Button("N2"));
  EXPECT_EQ(MemoLines(bench), (QStringList{"N1=25", "N3=0"}));
  ASSERT_EQ(p.person->Messages().size(), 1u);

  QPushButton* ring = bench.Button("InvertRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isHidden());
  bench.Memo1->clear();
  Type(bench.PointEdit(1, 0), "1");
  Type(bench.PointEdit(2, 0), "1");
  Type(bench.PointEdit(2, 1), "1");
  Type(bench.PointEdit(3, 1), "1");
  // click() triggers the button directly, without a mouse event, so it works although the button
  // is hidden.
  ring->click();
  const QStringList lines = MemoLines(bench);
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "--forward---");
  EXPECT_EQ(lines[2], "1 | 0 | 0");
  EXPECT_EQ(lines[5], "--inverted---");
  EXPECT_EQ(lines[7], "0 | 1 | 0");
  EXPECT_EQ(lines[9], "1 | 0 | 0");
}

TEST(TestBenchWindow, SpreadsheetButtonsOpenTheirWorkbookOrSayTheSpreadsheetIsOutOfReach) {
  // The reports it shows are taken away after it.
  const testsupport::ReportFilesCleanup reports;
  BenchPerson p;
  testsupport::TempDir dir;
  std::string text = "NAME Panel\nGAIN 17 dBi\nHORIZONTAL 360\n";
  for (int i = 0; i < 360; ++i) text += std::to_string(i) + " 3\n";
  text += "VERTICAL 360\n";
  for (int i = 0; i < 360; ++i) text += std::to_string(i) + " 6\n";
  const std::string pattern = (dir / "panel.msi").string();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the window reads it.
  std::ofstream(pattern, std::ios::binary) << text;

  TForm1 bench;
  bench.show();
  Type(bench.PointEdit(0, 0), "10");
  Type(bench.PointEdit(0, 1), "2");
  // The answer has to be queued before the click, because the file is asked for while the click is
  // being handled.
  p.person->QueueFileName(pattern);
  Click(bench.Button("loadMSIfile"));
  QStringList lines = MemoLines(bench);
  // 360 horizontal lines, the "Vertical" heading and 360 vertical lines make 721. The heading
  // therefore has index 360 and the last angle, 359, has index 720.
  ASSERT_EQ(lines.size(), 721);
  EXPECT_EQ(lines[0], "0: 3");
  EXPECT_EQ(lines[360], "Vertical");
  EXPECT_EQ(lines[720], "359: 6");
  ASSERT_EQ(p.desktop->Opened().size(), 1u);
  EXPECT_EQ(p.desktop->Opened()[0].extension(), ".xlsx");
  EXPECT_TRUE(p.person->Messages().empty());

  // The open dialog cancelled: nothing written, nothing opened.
  bench.Memo1->clear();
  p.person->QueueFileName(std::nullopt);
  Click(bench.Button("loadMSIfile"));
  EXPECT_TRUE(bench.Memo1->toPlainText().isEmpty());
  // The desktop's list grows over the whole test, so a count still at 1 means that this click
  // opened nothing.
  EXPECT_EQ(p.desktop->Opened().size(), 1u);

  // A file without the vertical pattern is refused with its reason.
  const std::string half = (dir / "half.msi").string();
  // Cutting at the heading leaves the horizontal block complete, so the missing vertical block is
  // the only difference from the good file.
  std::ofstream(half, std::ios::binary) << text.substr(0, text.find("VERTICAL"));
  p.person->QueueFileName(half);
  Click(bench.Button("loadMSIfile"));
  EXPECT_TRUE(bench.Memo1->toPlainText().isEmpty());
  ASSERT_EQ(p.person->Messages().size(), 1u);
  // rfind with position 0 tests for a prefix: the message must begin with this text and the path,
  // while the reason after it is left open.
  EXPECT_EQ(p.person->Messages()[0].rfind("Не удалось загрузить диаграмму направленности из файла " + half, 0), 0u);

  bench.DatePicker->setDate(QDate(2026, 3, 20));
  Type(bench.PointEdit(0, 0), "55.75");
  Type(bench.PointEdit(0, 1), "37.6");
  Type(bench.PointEdit(0, 2), "3");
  Click(bench.Button("NOAA Solar Calc"));
  EXPECT_EQ(p.desktop->Opened().size(), 2u);
  EXPECT_EQ(p.person->Messages().size(), 1u);

  // No program takes the written workbook: no failure is told.
  p.desktop->RefuseToOpen(true);
  Click(bench.Button("NOAA Solar Calc"));
  EXPECT_EQ(p.person->Messages().size(), 1u);
  // A refused opening is recorded as well, so the count rises from 2 to 3 although no program took
  // the file.
  EXPECT_EQ(p.desktop->Opened().size(), 3u);
  // A time zone that is no number: the conversion error, no workbook.
  Type(bench.PointEdit(0, 2), "MSK");
  Click(bench.Button("NOAA Solar Calc"));
  ASSERT_EQ(p.person->Messages().size(), 2u);
  // Unreadable input must not be reported as an unreachable spreadsheet program, so the text is
  // compared as well as the count.
  EXPECT_NE(p.person->Messages()[1], "Не удалось установить связь с MS Excel! Операция прервана!");
  EXPECT_TRUE(bench.Memo1->toPlainText().isEmpty());
}

TEST(TestBenchWindow, FacadeGridPanelSetsItsValuesAndListsThePoints) {
  BenchPerson p;
  TForm1 bench;
  bench.show();
  Click(bench.Button("Button31"));
  EXPECT_TRUE(bench.Memo1->toPlainText().isEmpty()) << "no grid yet";

  Type(bench.PointEdit(1, 0), "10");
  Type(bench.PointEdit(2, 2), "6");
  // After a set the edit shows the value the grid holds, not the one typed. The order matters:
  // with a gap height of 3 and a height of 6, five floors would need 15 and the edit goes back to
  // 1.
  const struct {
    const char* label;
    const char* typed;
    const char* shown;
  } sets[] = {{"count", "3", "3"}, {"gapheight", "3", "3"}, {"floor_count", "5", "1"}, {"LeftShift", "0.2", "0"}};
  for (const auto& s : sets) {
    QLineEdit* edit = bench.GridEdit(s.label);
    ASSERT_NE(edit, nullptr) << s.label;
    Type(edit, s.typed);
    Click(bench.GridSetButton(s.label));
    EXPECT_EQ(edit->text(), s.shown) << s.label;
  }
  EXPECT_TRUE(bench.Memo1->toPlainText().isEmpty()) << "a set writes only its edit";
  // Two floors of height 3 fill the height of 6 exactly, so this count is kept.
  Type(bench.GridEdit("floor_count"), "2");
  Click(bench.GridSetButton("floor_count"));
  EXPECT_EQ(bench.GridEdit("floor_count")->text(), "2");

  // The old text shows that making points replaces the memo: the first line must already be the
  // new summary.
  bench.Memo1->setPlainText("old");
  Click(bench.Button("make points"));
  QStringList lines = MemoLines(bench);
  // Four summary lines, then a heading and three points for each of two floors: 4 + 2 * 4 = 12,
  // with the headings at 4 and 8.
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], "w = 1 shift = 0 count = 3");
  EXPECT_EQ(lines[2], "h = 3 Vshift = 0 fcount = 2");
  EXPECT_EQ(lines[4], QString::fromUtf8("1 - й этаж"));
  EXPECT_EQ(lines[8], QString::fromUtf8("2 - й этаж"));

  Click(bench.Button("Button31"));
  lines = MemoLines(bench);
  // Listing again appends the two floors without the summary: 12 + 8 = 20, so the first new
  // heading is at 12.
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines[12], QString::fromUtf8("1 - й этаж"));

  // A number with trailing letters is refused as a whole, not read as 1.5. The typed text stays in
  // the edit for correction.
  Type(bench.GridEdit("gapwidth"), "1.5x");
  Click(bench.GridSetButton("gapwidth"));
  EXPECT_EQ(bench.GridEdit("gapwidth")->text(), "1.5x");
  EXPECT_EQ(p.person->Messages().size(), 1u);
  testsupport::KeepGrab(bench, "test-bench-grid");
}

}  // namespace
