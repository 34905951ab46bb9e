// The world's calculation parameters in the object tree window, edited with clicks and keys on
// the inspector as a person edits them. Set HG_GRAB_DIR to keep a picture of the window.

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "noise/model/SoundCommander.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideFormDriver.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ValueListDriver.h"
#include "views/kit/ValueListEditor.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

using namespace inspectortest;

constexpr const char* kLevelCut = "Отсечка источников по разности уровней, дБА";

class CalcParamsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = std::make_unique<worldtest::RecordingMirror>(world, true);
    form = inspectortest::ShowGuideForm(world, scene.get(), 360, 170, QSize(520, 900));
    ClickGuideNode(*form, "Акустика");
  }
  void TearDown() override {
    form.reset();
    scene.reset();
  }

  ValueListEditor& Inspector() const { return *form->ValueListEditor1(); }
  double LevelCut() const { return world.SoundCommander->SoundParams.LmaxDiff; }

  Log log;
  InspectorServices services{log};
  TWorld world;
  std::unique_ptr<worldtest::RecordingMirror> scene;
  std::unique_ptr<TGuideForm> form;
};

TEST_F(CalcParamsWindowTest, TheLevelCutIsOffUntilTypedAndItsHintSaysWhatItTrades) {
  ASSERT_GE(InspectorLine(Inspector(), kLevelCut), 0);
  EXPECT_EQ(LevelCut(), -1) << "a new world calculates every source";
  EXPECT_EQ(InspectorValue(Inspector(), kLevelCut), "-1");

  const QString hint = HoverInspectorCell(Inspector(), kLevelCut, 0, 10);
  for (const char* words : {"ниже уже набранного", "быстрее", "занижен", "-1 или 0 — отсечки нет"})
    EXPECT_TRUE(hint.contains(QString::fromUtf8(words))) << hint.toStdString() << "\nlacks: " << words;
  // A row without a hint of its own shows at most its whole caption, when the column cuts it.
  const QString other = HoverInspectorCell(Inspector(), "Радиус учёта источников, м", 0, 10);
  EXPECT_TRUE(other.isEmpty() || other == QString::fromUtf8("Радиус учёта источников, м"))
      << other.toStdString();
  EXPECT_FALSE(HoverInspectorCell(Inspector(), kLevelCut, 1, 10).isEmpty()) << "the value cell shows it too";

  TypeIntoInspector(Inspector(), kLevelCut, "40");
  EXPECT_EQ(LevelCut(), 40);
  EXPECT_EQ(InspectorValue(Inspector(), kLevelCut), "40");
  GrabToDir(*form, "calc-params-level-cut.png");
}

TEST_F(CalcParamsWindowTest, ALevelCutOutsideItsRangeIsRefusedByTheRowsName) {
  TypeIntoInspector(Inspector(), kLevelCut, "30");
  ASSERT_EQ(LevelCut(), 30);
  // What follows the row's name: the range for a number outside it; the conversion's words
  // (not checked here) for a text that is no number.
  const struct {
    const char* typed;
    const char* reason;
  } cases[] = {
      {"-2", "«-2» — недопустимое значение: нужно число от -1 до 250"},
      {"251", "«251» — недопустимое значение: нужно число от -1 до 250"},
      {"сорок", ""},
  };
  for (const auto& c : cases) {
    const std::size_t shown = services.Messages->Shown().size();
    TypeIntoInspector(Inspector(), kLevelCut, QString::fromUtf8(c.typed));
    EXPECT_EQ(LevelCut(), 30) << c.typed;
    EXPECT_EQ(InspectorValue(Inspector(), kLevelCut), "30") << c.typed;
    ASSERT_EQ(services.Messages->Shown().size(), shown + 1) << c.typed;
    const std::string& told = services.Messages->Shown().back().text;
    EXPECT_EQ(told.rfind("«" + std::string(kLevelCut) + "»: " + c.reason, 0), 0u) << told;
  }
  for (const char* bound : {"-1", "250", "0"}) {
    TypeIntoInspector(Inspector(), kLevelCut, bound);
    EXPECT_EQ(LevelCut(), std::stod(bound)) << bound;
  }
}

}  // namespace
