// The developer test bench window worked as a person does: type into the edits, click a button,
// read the memo.

#include "app/dialogs/tests.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/WindowGrab.h"

namespace {

void Type(QLineEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

TEST(TestBenchWindow, AButtonClickedAfterTypingWritesItsLineAndANonNumberWritesNothing) {
  auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
  platform::ScriptedUserInteraction* person = scripted.get();
  platform::ScopedUserInteraction scope(std::move(scripted));
  TForm1 bench;
  bench.show();
  EXPECT_EQ(bench.PointEdit(0, 0)->text(), "0");
  Type(bench.PointEdit(1, 0), "1");
  Type(bench.PointEdit(2, 1), "1");
  QTest::mouseClick(bench.Button("Angs"), Qt::LeftButton);
  const QStringList lines = bench.Memo1->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], QString::fromUtf8("ang°=90"));

  Type(bench.PointEdit(0, 0), "370");
  QTest::mouseClick(bench.Button("Button19"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText().split('\n').last(), "10");

  // VectorDistance clears the memo first.
  Type(bench.PointEdit(0, 0), "0");
  Type(bench.PointEdit(1, 0), "3");
  Type(bench.PointEdit(1, 1), "4");
  QTest::mouseClick(bench.Button("VectorDistance"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText(), "new: 5\nold: 5");
  testsupport::KeepGrab(bench, "test-bench");

  Type(bench.PointEdit(3, 2), "x");
  QTest::mouseClick(bench.Button("VectorDistance"), Qt::LeftButton);
  EXPECT_EQ(bench.Memo1->toPlainText(), "new: 5\nold: 5");
  ASSERT_EQ(person->Messages().size(), 1u);
}

}  // namespace
