// The calculation point's tree sheet and the point dialog's sheet, edited as a person does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "noise/model/AcousticProps.h"
#include "noise/model/NoiseLib.h"
#include "views/inspector/MicrofDialogHost.h"
#include "platform/NumberFormat.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

class FakePointDialog : public IMicrofDialogHost {
 public:
  FakePointDialog(inspectortest::Log& log, TProxyProperties& engine) : refresh_(log, "RefreshMicView") {
    refresh_.onExecute = [&engine] { engine.ReAddValuseList(); };
  }
  IProxyAction* RefreshMicViewAction() override { return &refresh_; }

 private:
  inspectortest::FakeAction refresh_;
};

class MicrofSheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  // The base fixture is built first, so log and engine already exist when pointDialog takes them.
  // The host is attached to the engine here, before a test adds a sheet.
  MicrofSheetTest() : pointDialog(log, engine) {
    engine.MicrofHost = &pointDialog;
    auto& kinds = world.SoundCommander->MicrofTips;
    // The list is emptied first so that the pick lists the tests compare hold just the four kinds
    // below.
    kinds.clear();
    // Outdoor kinds (1 and 3) alternate with room kinds (2 and 4), so a pick list that ignored
    // isPom would show a wrong number. An entry reads source, three dots, name, then the number:
    // kind 3 becomes "СН...площадка отдыха=3".
    for (auto [tip, room, name] : {std::tuple{1, false, "жилая застройка"}, std::tuple{2, true, "жилая комната"},
                                   std::tuple{3, false, "площадка отдыха"}, std::tuple{4, true, "офис"}}) {
      TNMicrofTips kind;
      kind.Tip = tip;
      kind.isPom = room;
      kind.ShortSourceName = "СН";
      kind.ShortName = name;
      kinds.push_back(kind);
    }
    auto owned = std::make_unique<TMicrofObj>(&world);
    owned->Name = "РТ1";
    mic = world.SoundCommander->AddMicrofToList(std::move(owned));
  }

  FakePointDialog pointDialog;
  // Points into the world's list, which takes the object in the constructor; the fixture does not
  // own it.
  TMicrofObj* mic = nullptr;
};

TEST_F(MicrofSheetTest, TreeSheetShowsTheResultsReadOnly) {
  mic->Lp.Day.La = 55.5;
  mic->Calculated = true;
  engine.AddMicrofToProxy(mic);
  std::vector<std::string> icons;
  for (IProxyAction* action : Row("Название РТ").NameActions) icons.push_back(action->Caption());
  EXPECT_EQ(icons, (std::vector<std::string>{"Пересчитать УЗД", "Показать на сцене"}));
  for (const char* group : {"Уровни звука (день)", "Уровни звука (ночь)"}) {
    ASSERT_EQ(ChildKeys(group).size(), 11u);
    for (const auto& row : engine.ProxyItems) {
      // Rows are matched to their group by the parent's address, not by caption, so each pass
      // checks only the children of its own group.
      if (row->Parent == &Row(group)) {
        EXPECT_TRUE(row->ReadOnly) << row->Key;
      }
    }
  }
  // Rows in a closed group are on the sheet but not shown by the editor, so the group is opened
  // before its value is read.
  Expand("Уровни звука (день)");
  EXPECT_EQ(editor.ValueOf("Эквивалентный, дБА"), "55.5");
  Expand("Координаты РТ");
  Edit("X", "4");
  EXPECT_EQ(mic->Coord.x, 4);
}

TEST_F(MicrofSheetTest, AnOutdoorPointShowsItsTerritoryAndTwoBackgrounds) {
  engine.AddMicrofPropsToProxy(mic);
  const auto keys = AllKeys();
  const auto after = std::find(keys.begin(), keys.end(), "Не выводить комплексные источники с нулевой мощностью");
  ASSERT_NE(after, keys.end());
  // Takes the five keys right after the found one, which pins their order as well as their
  // presence. The assertion above has to come first, because an end iterator must not be advanced.
  EXPECT_EQ(std::vector<std::string>(after + 1, after + 6),
            (std::vector<std::string>{"Коэф.отражения G (от 0 до 1)", "Тип территории", "Родительский объект",
                                      "Расчёт проникающего звука", "Фон для РТ"}));
  // Outdoors the background group has three children. It has five once a protected room is
  // switched on or the point sits in a room, as the next two tests check.
  EXPECT_EQ(ChildKeys("Фон для РТ"), (std::vector<std::string>{"Особые свойства", "Дневной фон", "Ночной фон"}));
  EXPECT_EQ(editor.ValueOf("Родительский объект"), "нет");
  EXPECT_EQ(Row("Тип территории").PickList,
            (std::vector<std::string>{"СН...жилая застройка=1", "СН...площадка отдыха=3"}));
  EXPECT_GE(editor.LineOf("Тип расчёта"), 0) << "the report options are open";
}

TEST_F(MicrofSheetTest, TheProtectedRoomRowsFollowTheSwitchMethodAndInsulation) {
  engine.AddMicrofPropsToProxy(mic);
  // The click sets the flag and runs the host's refresh once. That refresh re-adds the rows, so
  // the checks below look each row up again by caption.
  ClickCheckBox("Расчёт проникающего звука");
  EXPECT_TRUE(mic->useBarier);
  EXPECT_EQ(Logged("action:RefreshMicView"), 1);
  EXPECT_EQ(Row("Тип помещения").PickList, (std::vector<std::string>{"СН...жилая комната=2", "СН...офис=4"}));
  EXPECT_TRUE(Has("Коэф. диффузности помещения k"));
  EXPECT_FALSE(Has("Средний коэффициент звукопоглощения"));
  EXPECT_EQ(ChildKeys("Фон для РТ").size(), 5u);
  // The choice of method swaps one input for another: the diffusivity coefficient leaves the sheet
  // and the group of absorption coefficients by band, starting at 31.5 Hz, takes its place.
  Edit("Метод расчёта параметров помещения", "по СНиП 23-03-2003");
  EXPECT_EQ(mic->BarrierCalcMethod, 1);
  EXPECT_FALSE(Has("Коэф. диффузности помещения k"));
  EXPECT_EQ(ChildKeys("Средний коэффициент звукопоглощения").front(), "на 31.5 Гц");

  // The area follows from the two sides, 1.5 * 2 = 3, and is shown with two decimals as "3.00".
  Edit("Ширина ограждающей конструкции, м", "1.5");
  Edit("Высота ограждающей конструкции, м", "2");
  EXPECT_EQ(mic->Sbar, 3);
  EXPECT_EQ(editor.ValueOf("Площадь ограждающей конструкции S, м2"), "3.00");

  EXPECT_EQ(ChildKeys("Изоляция воздушного шума ограждающей конструкцией R").size(), 11u);
  Expand("Изоляция воздушного шума ограждающей конструкцией R");
  // With band values switched off the group shrinks from 11 rows to 2: the nine band rows go,
  // while the overall value and the switch itself stay, so the choice can be undone.
  ClickCheckBox("Не использовать октавные значения изоляции");
  EXPECT_TRUE(mic->Barier.isempty);
  EXPECT_EQ(ChildKeys("Изоляция воздушного шума ограждающей конструкцией R"),
            (std::vector<std::string>{"Общая изоляция, дБА", "Не использовать октавные значения изоляции"}));
}

TEST_F(MicrofSheetTest, APointInARoomShowsTheRoomsDataReadOnly) {
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->Name = "Корпус 1";
  TBody* house = world.AddBody(std::move(body), false);
  // The chain is built from the top down because a floor is given its body and a room its floor on
  // construction. The raw pointers are taken from the lists that own the objects.
  house->Floors.push_back(std::make_unique<TFloor>(house));
  TFloor* floor = house->Floors[0].get();
  floor->Name = "1-й этаж";
  floor->Rooms.push_back(std::make_unique<TRoom>(floor));
  TRoom* room = floor->Rooms[0].get();
  room->Name = "Цех";
  room->SoundProps.Sogr = 120;
  // The room, body and floor links are separate fields and are set one by one; the caption of the
  // room row is put together from them.
  mic->ParentRoom = room;
  mic->ParentBody = house;
  mic->ParentFloor = floor;
  engine.AddMicrofPropsToProxy(mic);
  EXPECT_EQ(editor.ValueOf("Название помещения"), "Цех (здание: Корпус 1; этаж: 1-й этаж)");
  EXPECT_TRUE(ReadOnly("Суммарная площадь ограждающих конструкций, м2"));
  // The kinds of room, and the kind of territory the point still holds, so that the row names it.
  EXPECT_EQ(Row("Тип РТ").PickList,
            (std::vector<std::string>{"СН...жилая застройка=1", "СН...жилая комната=2", "СН...офис=4"}));
  EXPECT_EQ(editor.ValueOf("Тип РТ"), "СН...жилая застройка");
  EXPECT_EQ(Row("Тип территории снаружи помещения").PickList,
            (std::vector<std::string>{"СН...жилая застройка=1", "СН...площадка отдыха=3"}));
  // Picking the text stores the number behind it, 3, and stores it in the room's properties rather
  // than in the point.
  Edit("Тип территории снаружи помещения", "СН...площадка отдыха");
  EXPECT_EQ(room->SoundProps.TerrTip, 3);
  EXPECT_FALSE(Has("Расчёт проникающего звука"));
  EXPECT_EQ(ChildKeys("Фон для РТ").size(), 5u);
  // Without a floor the whole bracket goes, building included, although ParentBody is still set.
  // The sheet has to be re-added because the field was changed behind its back.
  mic->ParentFloor = nullptr;
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Название помещения"), "Цех");
}

TEST_F(MicrofSheetTest, ABackgroundBandRecomputesTheALevelsOfItsRecord) {
  engine.AddMicrofPropsToProxy(mic);
  Expand("Фон для РТ");
  Expand("Дневной фон");
  // The night band is set directly, without the sheet, so its A-level is not worked out yet. The
  // edit of a day band below has to bring both levels up to date.
  mic->TerrFon.Night.Okt[4] = 50;
  Edit("1000 Гц", "40");
  // Bands are indexed from 31.5 Hz at 0, doubling each step, so 1000 Hz is index 5.
  EXPECT_EQ(mic->TerrFon.Day.Okt[5], 40);
  EXPECT_GT(mic->TerrFon.Day.La, 0);
  EXPECT_GT(mic->TerrFon.Night.La, 0) << "both periods of the record are recomputed";
  EXPECT_EQ(editor.ValueOf("Эквивалентный, дБА"), FloatToStr(mic->TerrFon.Day.La));
}

}  // namespace
