// The world's noise calculation parameters sheet, edited as a person does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "platform/NumberFormat.h"
#include "world/WorldTestSupport.h"
#include "views/inspector/SoundSheetsFixture.h"

namespace {

class CalcParamsSheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  TMicrofObj* NewPoint(bool ownBackground) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->NoDefaultFon = ownBackground;
    mic->TerrFon.Day.Okt[3] = 11;
    return world.SoundCommander->AddMicrofToList(std::move(mic));
  }
};

TEST_F(CalcParamsSheetTest, TheSheetOpensOnTheParametersWithBackgroundAndAtmosphereClosed) {
  engine.AddAcousticsToProxy(&world);
  EXPECT_EQ(editor.LineOf("Параметры расчёта"), 0);
  EXPECT_GE(editor.LineOf("Учитывать отраженный звук"), 0) << "the parameters group is open";
  EXPECT_GE(editor.LineOf("Фон по умолчанию"), 0);
  EXPECT_EQ(editor.LineOf("Учитывать фон"), -1) << "the background group starts closed";
  EXPECT_EQ(editor.LineOf("Температура, °С"), -1);
  EXPECT_EQ(ChildKeys("Фон по умолчанию"),
            (std::vector<std::string>{"Учитывать фон", "Дневной фон для территории", "Ночной фон для территории",
                                      "Дневной фон для помещений", "Ночной фон для помещений"}));
  const auto bands = ChildKeys("Ночной фон для помещений");
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands.front(), "31.5 Гц");
  EXPECT_EQ(bands.back(), "Эквивалентный, дБа");
  EXPECT_TRUE(Row("Эквивалентный, дБа").ReadOnly);
  EXPECT_EQ(Row("Метод разбиения линейных источников").PickList,
            (std::vector<std::string>{"По ГОСТ 31295 с секторами видимости=0", "По ГОСТ 31295 без секторов видимости=1"}));
  Edit("Метод разбиения линейных источников", "По ГОСТ 31295 без секторов видимости");
  EXPECT_EQ(world.SoundCommander->SoundParams.RoadPointsCutType, 1);
}

TEST_F(CalcParamsSheetTest, ABandOfADefaultBackgroundReachesThePointsThatUseTheDefaults) {
  TMicrofObj* follower = NewPoint(false);
  TMicrofObj* own = NewPoint(true);
  engine.AddAcousticsToProxy(&world);
  Expand("Фон по умолчанию");
  Expand("Дневной фон для территории");
  Edit("1000 Гц", "45");
  const TSoundCalcParams& p = world.SoundCommander->SoundParams;
  EXPECT_EQ(p.TerrFon.Day.Okt[5], 45);
  EXPECT_GT(p.TerrFon.Day.La, 0) << "the A-level follows from the bands";
  EXPECT_EQ(follower->TerrFon.Day.Okt[5], 45);
  EXPECT_EQ(follower->TerrFon.Day.Okt[3], p.TerrFon.Day.Okt[3]);
  EXPECT_EQ(own->TerrFon.Day.Okt[5], 0) << "a point with its own background keeps it";
  EXPECT_EQ(own->TerrFon.Day.Okt[3], 11);
  EXPECT_EQ(editor.ValueOf("Эквивалентный, дБа"), FloatToStr(p.TerrFon.Day.La));
}

TEST_F(CalcParamsSheetTest, ReflectionDepthIsOneByteAndOnlyTheLabelSwitchRepaints) {
  engine.AddAcousticsToProxy(&world);
  Edit("Глубина отражений", "255");
  EXPECT_EQ(world.SoundCommander->SoundParams.ReflectionDepth, 255);
  for (const char* refused : {"256", "-1"}) {
    Edit("Глубина отражений", refused);
    EXPECT_EQ(world.SoundCommander->SoundParams.ReflectionDepth, 255) << refused;
    EXPECT_EQ(editor.ValueOf("Глубина отражений"), "255");
  }
  worldtest::RecordingMirror scene(world, true);
  const int repaints = scene.repaints;
  Edit("Радиус учёта источников, м", "500");
  ClickCheckBox("Учитывать отраженный звук");
  EXPECT_EQ(scene.repaints, repaints) << "no other row repaints";
  const bool faced = world.SoundCommander->UseFacedFonts;
  ClickCheckBox("Надписи обращены к пользователю");
  EXPECT_EQ(world.SoundCommander->UseFacedFonts, !faced);
  EXPECT_GT(scene.repaints, repaints);
}

}  // namespace
