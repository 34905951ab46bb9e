// The noise calculation parameters as two sheets show them: the world's, edited as a person
// does, and the copy a noise field keeps of those it was calculated with, read-only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "platform/NumberFormat.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/FieldTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldSeries.h"

namespace {

// Checks which calculation parameter rows appear for the world and for a noise field, and what
// editing the world's rows changes. The engine fills its item list from an object, the editor
// shows the open part of that list, and edits made through the editor are checked in the world's
// SoundParams. Tests therefore add the object to the engine first, and expand a closed group
// before editing a row inside it. Rows are examined both as engine items, which exist even in a
// closed group, and as editor lines, which do not.
class CalcParamsSheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  // The point gets 11 in band 3 of its day background as a marker, so a test can tell a background
  // left alone from one overwritten by the defaults. The list takes the point over, and the
  // returned pointer is borrowed.
  TMicrofObj* NewPoint(bool ownBackground) {
    auto mic = std::make_unique<TMicrofObj>(&world);
    mic->NoDefaultFon = ownBackground;
    mic->TerrFon.Day.Okt[3] = 11;
    return world.SoundCommander->AddMicrofToList(std::move(mic));
  }
  // The rows below "Параметры расчёта" in display order, one level of nesting shown by "> ",
  // the bands of the background groups left out, each with what a person may do with it.
  std::vector<std::string> ParameterRows() const {
    std::vector<std::string> rows;
    const TProxyItem* top = &Row("Параметры расчёта");
    for (const auto& row : engine.ProxyItems) {
      std::string depth;
      const TProxyItem* up = row->Parent;
      // Climbs from the row towards the group and adds two characters per level in between. A
      // direct child gets an empty prefix, a grandchild "> ", and a band one level lower "> > ",
      // whose length of 4 drops it. A row outside the group, or the group itself, runs out of
      // parents and ends on null.
      for (; up != nullptr && up != top; up = up->Parent) depth += "> ";
      if (up == nullptr || depth.size() > 2) continue;
      // A switch is locked against clicks; a number is read-only against typing.
      std::string access;
      // Marks go to switches and numbers alone, so a row of another kind appears bare whatever its
      // flags say.
      if (row->Kind == ppkBoolean && row->Locked) access = " (locked)";
      if ((row->Kind == ppkFloat || row->Kind == ppkInteger) && row->ReadOnly) access = " (read-only)";
      rows.push_back(depth + row->Key + access);
    }
    return rows;
  }
};

TEST_F(CalcParamsSheetTest, TheWorldAndANoiseFieldShowTheirOwnRowsOfTheParametersInOrder) {
  engine.AddAcousticsToProxy(&world);
  // The world's group starts open, whereas the same group on the field's sheet further down starts
  // closed.
  EXPECT_TRUE(Row("Параметры расчёта").Expanded);
  EXPECT_EQ(ParameterRows(),
            (std::vector<std::string>{"Учитывать отраженный звук",
                                      "Учитывать отражения от наклонных поверхностей рельефа",
                                      "Учитывать дифракцию мнимых источников",
                                      "Глубина отражений",
                                      "Радиус игнорирования отражений, м",
                                      "Надписи обращены к пользователю",
                                      "Lгориз./Lверт. для отсечки горизонтальной дифракции",
                                      "Установить предел снижения для экранов в 20/25 дБ",
                                      "С коррекциями по ГОСТ 56234.3",
                                      "Учитывать прохождение около экранов",
                                      "Радиус учёта прохождений возле экранов, м",
                                      "Фон по умолчанию",
                                      "> Учитывать фон",
                                      "> Дневной фон для территории",
                                      "> Ночной фон для территории",
                                      "> Дневной фон для помещений",
                                      "> Ночной фон для помещений",
                                      "Атмосферные параметры",
                                      "> Температура, °С",
                                      "> Влажность, %",
                                      "> Давление, кПа",
                                      "> Скорость звука, м/с",
                                      "C2 по ГОСТ 31295",
                                      "Коэф.отражения поверхности G (от 0 до 1; по ГОСТ 31295)",
                                      "Создавать кИШ для проёмов вручную",
                                      "Разность давлений для выключения вкИШ, дБА",
                                      "Метод разбиения линейных источников",
                                      "Максимальный по самому шумному ИШ",
                                      "Радиус учёта источников, м",
                                      "Отсечка источников по разности уровней, дБА"}));

  TDelone* field = fieldtest::AddField(world, *world.DeloneGroups[0], "Карта", 3);
  // Set before the sheet is built, so that the rows are made for a field that already counts as
  // noise.
  field->DataFieldType = kFieldNoise;
  // Reuses the engine that held the world's rows. The exact comparison below would fail if any of
  // those were left in the group.
  engine.AddDeloneToProxy(field);
  EXPECT_FALSE(Row("Параметры расчёта").Expanded);
  EXPECT_EQ(ParameterRows(), (std::vector<std::string>{"Учитывать отраженный звук (locked)",
                                                        "Учитывать дифракцию мнимых источников (locked)",
                                                        "Глубина отражений (read-only)",
                                                        "Радиус игнорирования отражений, м (read-only)",
                                                        "Zгориз./Zверт. для отсечки горизонтальной дифракции (read-only)",
                                                        "Установить предел снижения для экранов в 20/25 дБ (locked)",
                                                        "С коррекциями по ГОСТ 56234.3 (locked)",
                                                        "Строго по ГОСТ 56234.3 (locked)",
                                                        "Учитывать прохождение около экранов (locked)",
                                                        "Радиус учёта прохождений возле экранов, м (read-only)",
                                                        "Фон по умолчанию",
                                                        "> Учитывать фон (locked)",
                                                        "> Дневной фон для территории",
                                                        "> Ночной фон для территории",
                                                        "> Дневной фон для помещений",
                                                        "> Ночной фон для помещений",
                                                        "Температура, °С (read-only)",
                                                        "Влажность, % (read-only)",
                                                        "Давление, кПа (read-only)",
                                                        "C2 по ГОСТ 31295 (read-only)",
                                                        "Плотность поверхности по ГОСТ 31295 (read-only)"}));
}

TEST_F(CalcParamsSheetTest, TheSheetOpensOnTheParametersWithBackgroundAndAtmosphereClosed) {
  engine.AddAcousticsToProxy(&world);
  EXPECT_EQ(editor.LineOf("Параметры расчёта"), 0);
  EXPECT_GE(editor.LineOf("Учитывать отраженный звук"), 0) << "the parameters group is open";
  EXPECT_GE(editor.LineOf("Фон по умолчанию"), 0);
  // The closed group hides its rows from the editor, hence -1, yet ChildKeys below still finds
  // them among the engine's items.
  EXPECT_EQ(editor.LineOf("Учитывать фон"), -1) << "the background group starts closed";
  EXPECT_EQ(editor.LineOf("Температура, °С"), -1);
  EXPECT_EQ(ChildKeys("Фон по умолчанию"),
            (std::vector<std::string>{"Учитывать фон", "Дневной фон для территории", "Ночной фон для территории",
                                      "Дневной фон для помещений", "Ночной фон для помещений"}));
  const auto bands = ChildKeys("Ночной фон для помещений");
  // Nine bands from 31.5 Гц upwards and the equivalent level as the tenth row. That last one is
  // computed from the others, so it must not accept typing.
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands.front(), "31.5 Гц");
  EXPECT_EQ(bands.back(), "Эквивалентный, дБА");
  EXPECT_TRUE(Row("Эквивалентный, дБА").ReadOnly);
  // Each entry is the text a person sees, an equals sign and the number to store. Choosing the
  // second text below must therefore put 1 into RoadPointsCutType.
  EXPECT_EQ(Row("Метод разбиения линейных источников").PickList,
            (std::vector<std::string>{"По ГОСТ 31295 с секторами видимости=0", "По ГОСТ 31295 без секторов видимости=1"}));
  Edit("Метод разбиения линейных источников", "По ГОСТ 31295 без секторов видимости");
  EXPECT_EQ(world.SoundCommander->SoundParams.RoadPointsCutType, 1);
}

TEST_F(CalcParamsSheetTest, ABandOfADefaultBackgroundReachesThePointsThatUseTheDefaults) {
  // The two points differ in a single flag, so any difference between them after the edit comes
  // from it.
  TMicrofObj* follower = NewPoint(false);
  TMicrofObj* own = NewPoint(true);
  engine.AddAcousticsToProxy(&world);
  // The outer group is opened first, because the row of the nested one has no line to expand until
  // then.
  Expand("Фон по умолчанию");
  Expand("Дневной фон для территории");
  Edit("1000 Гц", "45");
  const TSoundCalcParams& p = world.SoundCommander->SoundParams;
  // Counting 31.5, 63, 125, 250, 500, 1000 from zero puts 1000 Гц at index 5.
  EXPECT_EQ(p.TerrFon.Day.Okt[5], 45);
  EXPECT_GT(p.TerrFon.Day.La, 0) << "the A-level follows from the bands";
  EXPECT_EQ(follower->TerrFon.Day.Okt[5], 45);
  // The follower started with its marker in band 3, so agreement here shows that the defaults
  // replace the whole set of bands and not just the edited one.
  EXPECT_EQ(follower->TerrFon.Day.Okt[3], p.TerrFon.Day.Okt[3]);
  EXPECT_EQ(own->TerrFon.Day.Okt[5], 0) << "a point with its own background keeps it";
  EXPECT_EQ(own->TerrFon.Day.Okt[3], 11);
  // The sheet must show the recomputed level at once, without being rebuilt by the test.
  EXPECT_EQ(editor.ValueOf("Эквивалентный, дБА"), FloatToStr(p.TerrFon.Day.La));
}

TEST_F(CalcParamsSheetTest, ReflectionDepthIsOneByteAndOnlyTheLabelSwitchRepaints) {
  engine.AddAcousticsToProxy(&world);
  // The largest value one byte holds is still accepted; it then serves as the old value that the
  // refusals must preserve.
  Edit("Глубина отражений", "255");
  EXPECT_EQ(world.SoundCommander->SoundParams.ReflectionDepth, 255);
  // Just past either end of the byte. Cut down to eight bits, 256 would be stored as 0, so the
  // number has to be checked before it is narrowed.
  for (const char* refused : {"256", "-1"}) {
    Edit("Глубина отражений", refused);
    EXPECT_EQ(world.SoundCommander->SoundParams.ReflectionDepth, 255) << refused;
    EXPECT_EQ(editor.ValueOf("Глубина отражений"), "255");
  }
  worldtest::RecordingMirror scene(world, true);
  // The baseline is read after the mirror is made, so repaints caused by setting it up do not
  // count.
  const int repaints = scene.repaints;
  // A number and a switch stand for the rows that leave the scene alone; both edits run before the
  // label switch, while the count must still equal the baseline.
  Edit("Радиус учёта источников, м", "500");
  ClickCheckBox("Учитывать отраженный звук");
  EXPECT_EQ(scene.repaints, repaints) << "no other row repaints";
  // Remembered rather than assumed, so the check holds whichever way the switch stands at the
  // start.
  const bool faced = world.SoundCommander->UseFacedFonts;
  ClickCheckBox("Надписи обращены к пользователю");
  EXPECT_EQ(world.SoundCommander->UseFacedFonts, !faced);
  // Asks for at least one more repaint and leaves the exact number open.
  EXPECT_GT(scene.repaints, repaints);
}

}  // namespace
