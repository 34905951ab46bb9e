// The group sheets and the world's point and field list sheets, edited as a person does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/ShellServices.h"
#include "views/inspector/SoundSheetsFixture.h"
#include "world/FieldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/fields/DeloneGroup.h"

namespace {

// Drives the sheets of source, point, field and body groups, and the two list sheets for a whole
// world, through the same editor. A test builds groups and members in the world, fills a sheet
// with the matching Add...ToProxy call, and finds rows by caption. Which rows a sheet offers is
// settled when it is filled, so tests fill it again after changing the groups. Results are then
// read from the group, its members, the sound commander or the world's parameters, and from the
// commands recorded by the main window.
class GroupSheetTest : public soundsheettest::SoundSheetFixture {
 protected:
  TSoundsGroup& Root() { return *world.SoundCommander->SoundsGroups.front(); }
  // Lists the captions in the order of the row's icons, so the first and last entries can be
  // checked by position.
  std::vector<std::string> ActionCaptions(const std::string& key) {
    std::vector<std::string> captions;
    for (IProxyAction* action : Row(key).ValueActions) captions.push_back(action->Caption());
    return captions;
  }
  // The world takes ownership of the body; the returned pointer is for looking at it and stays
  // valid while the world keeps it.
  TBody* AddBody(const std::string& name) {
    auto body = std::make_unique<TBody>(kBodyBuilding);
    body->Name = name;
    return world.AddBody(std::move(body), false);
  }
};

TEST_F(GroupSheetTest, SourceGroupSheetsDifferForRootAndSubgroups) {
  struct Case {
    const char* name;
    bool root;
    int groupType;
    bool faced;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    bool nameReadOnly;
    std::string firstFilter;
  };
  // The root's rows depend on the label mode: facing labels have a height in pixels, the others in
  // metres. Subgroups have neither row but can show a name, which group type 2 makes read-only.
  const std::vector<Case> cases = {
      {"root, facing labels", true, 0, true, {"Высота подписи ИШ, пиксели"},
       {"Название группы", "Высота подписи ИШ, м"}, false, "Показать все источники"},
      {"root, labels in metres", true, 0, false, {"Высота подписи ИШ, м"}, {"Высота подписи ИШ, пиксели"}, false,
       "Показать все источники"},
      {"plain subgroup", false, 1, true, {"Название группы"}, {"Высота подписи ИШ, пиксели", "Высота подписи ИШ, м"},
       false, "Показать все источники группы"},
      {"room subgroup", false, 2, true, {"Название группы"}, {}, true, "Показать все источники группы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the sheet is filled, because the choice between the pixel row and the metre row
    // is made then.
    world.SoundCommander->UseFacedFonts = c.faced;
    TSoundsGroup* group = &Root();
    if (!c.root) {
      group = Root().NewChildGroup(c.name);
      group->GroupType = c.groupType;
    }
    engine.AddSoundsGroupToProxy(group);
    for (const auto& key : c.present) EXPECT_TRUE(Has(key)) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(Has(key)) << key;
    // The root sheet has no name row to look at, so nameReadOnly matters for the subgroup cases
    // alone.
    if (!c.root) {
      EXPECT_EQ(Row("Название группы").ReadOnly, c.nameReadOnly);
    }
    const auto filters = ActionCaptions("Фильтр");
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters.front(), c.firstFilter);
    EXPECT_EQ(filters.back(), "Инвертировать выбор");
    EXPECT_TRUE(Row("Фильтр").ReadOnly);
  }
}

TEST_F(GroupSheetTest, CountsShowOwnMembersAndThoseOfTheSubgroups) {
  TSoundsGroup* sub = Root().NewChildGroup("Цех");
  TSoundsGroup* subsub = sub->NewChildGroup("Участок");
  for (int i = 0; i < 8; ++i) {
    TSoundObj* snd = NewSource("ИШ " + std::to_string(i));
    // New sources start in the root group. Sources 0 to 2 stay there, 3 to 5 move to sub, and 6
    // and 7 move to subsub. The root therefore shows 3 of its own and 3 + 2 = 5 below it, at both
    // depths.
    if (i >= 3) (i < 6 ? sub : subsub)->AddSoundToGroup(snd, false);
  }
  engine.AddSoundsGroupToProxy(&Root());
  EXPECT_EQ(editor.ValueOf("Источников в группе"), "3");
  EXPECT_EQ(editor.ValueOf("Источников в подгруппах"), "5");
  engine.AddSoundsGroupToProxy(subsub);
  EXPECT_EQ(editor.ValueOf("Источников в группе"), "2");
  EXPECT_FALSE(Has("Источников в подгруппах")) << "a group without subgroups shows its own count only";
}

TEST_F(GroupSheetTest, SortingReordersTheGroupAndRefillsTheTree) {
  // Added out of order on purpose: Б, В, А must become А, Б, В in the group's own list, not just
  // on the sheet.
  for (const char* name : {"Б", "В", "А"}) NewSource(name);
  engine.AddSoundsGroupToProxy(&Root());
  Edit("Сортировать", "по названию (а-я)");
  EXPECT_EQ(Root().SortType, 6);
  std::vector<std::string> names;
  for (const TSoundObj* snd : Root().Sounds) names.push_back(snd->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"А", "Б", "В"}));
  // The cast is to a reference, so it throws if the current main window is not the recording one.
  const auto& executed =
      dynamic_cast<const platform::RecordingMainWindow&>(platform::MainWindow()).ExecutedActions();
  EXPECT_EQ(executed, std::vector<std::string>{"RefreshGuide"});
}

TEST_F(GroupSheetTest, ShownPointValueStoresItsNumber) {
  TMicrofsGroup& root = *world.SoundCommander->MicrofGroups.front();
  engine.AddMicrofsGroupToProxy(&root);
  const auto& picks = Row("Значение для вывода").PickList;
  // The 23 entries carry the numbers -1 to 21, so an entry's number is its position less one:
  // position 3 holds 2, and the last, at position 22, holds 21.
  ASSERT_EQ(picks.size(), 23u);
  EXPECT_EQ(picks.front(), "не выводить=-1");
  EXPECT_EQ(picks[3], "31.5 Гц (день)=2");
  EXPECT_EQ(picks.back(), "8000 Гц (ночь)=21");
  const struct {
    const char* caption;
    int stored;
  } choices[] = {{"63 Гц (ночь)", 14}, {"Lмакс.(ночь)", 12}, {"не выводить", -1}, {"Lэкв.(день)", 0}};
  for (const auto& choice : choices) {
    Edit("Значение для вывода", choice.caption);
    // The choice is kept in the commander, not in the group whose sheet was edited, so it is
    // shared by the point groups of the world.
    EXPECT_EQ(world.SoundCommander->ValueIndexForShow, choice.stored) << choice.caption;
  }
  EXPECT_TRUE(Has("Авторасчёт"));
  EXPECT_FALSE(Has("Название группы"));
  EXPECT_EQ(ActionCaptions("Пересчитать УЗД"), std::vector<std::string>{"Пересчитать группу"});
  EXPECT_EQ(ActionCaptions("Фильтр"), (std::vector<std::string>{"Показать все", "Скрыть все", "Инвертировать выбор"}));
}

TEST_F(GroupSheetTest, APointGroupWithoutACommanderShowsTheEmptySheet) {
  TMicrofsGroup loose(nullptr, nullptr);
  // Another sheet is filled first so that there are rows to remove; otherwise an editor that had
  // been empty from the start would pass.
  engine.AddSoundsGroupToProxy(&Root());
  engine.AddMicrofsGroupToProxy(&loose);
  EXPECT_EQ(editor.RowCount(), 0);
  EXPECT_TRUE(engine.ProxyItems.empty());
}

TEST_F(GroupSheetTest, FieldGroupOffersTheSeriesOfItsFirstFieldOnlyWhenItHoldsOne) {
  TDeloneGroup& root = *world.DeloneGroups[0];
  TDeloneGroup* empty = fieldtest::AddGroup(world, root, "пустая");
  TDeloneGroup* full = fieldtest::AddGroup(world, root, "с полями");
  // The field added later goes into this inner group, two levels below the root, so finding its
  // series means searching down through the subgroups.
  TDeloneGroup* inner = fieldtest::AddGroup(world, *full, "внутри");
  engine.AddDeloneGroupToProxy(&root);
  EXPECT_FALSE(Has("Значение для показа"));
  EXPECT_TRUE(Has("Загрузить"));
  EXPECT_TRUE(Has("  Интервал автосохранения, мин"));
  TDelone* field = fieldtest::AddField(world, *inner, "карта", 3);
  // The series row is decided while the sheet is being filled, so the new field shows up after a
  // refill. The 3 given to AddField matches the three series s0 to s2.
  engine.AddDeloneGroupToProxy(&root);
  EXPECT_EQ(Row("Значение для показа").PickList, (std::vector<std::string>{"s0=0", "s1=1", "s2=2"}));
  engine.AddDeloneGroupToProxy(empty);
  EXPECT_FALSE(Has("Значение для показа"));
  // The load row belongs to the root's sheet, while the name row appears for a subgroup.
  EXPECT_FALSE(Has("Загрузить"));
  EXPECT_TRUE(Has("Название группы"));
  engine.AddDeloneGroupToProxy(full);
  Edit("Значение для показа", "s2");
  EXPECT_EQ(full->CurValueIndex, 2);
  EXPECT_EQ(field->CurValueIndex, 2) << "the series reaches every field below the group";
  // The group's own count leaves out what lies deeper: the single field is in inner, so full shows
  // 0 of its own and 1 in subgroups.
  EXPECT_EQ(editor.ValueOf("Объектов в группе"), "0");
  EXPECT_EQ(editor.ValueOf("Объектов в подгруппах"), "1");
}

TEST_F(GroupSheetTest, TheSchemeRowNamesTheSchemeOrShowsNothingOutsideTheList) {
  platform::ScopedShellServices scope(inspectortest::ShellWithNamedSchemes(10));
  TDeloneGroup& root = *world.DeloneGroups[0];
  root.ColorShemeIDX = 3;
  engine.AddDeloneGroupToProxy(&root);
  EXPECT_EQ(editor.ValueOf("Задать общую цветовую схему"), "Схема 3");
  root.ColorShemeIDX = 99;
  // Reads the values again without building the sheet anew, which is enough for a changed scheme
  // index to show.
  engine.ReAddValuseList();
  EXPECT_EQ(editor.ValueOf("Задать общую цветовую схему"), "");
  // The button still works while the row shows no scheme, so a person can choose one from that
  // state.
  ClickEllipsis("Задать общую цветовую схему");
  EXPECT_EQ(services->MainWindow->ExecutedActions(), std::vector<std::string>{"ShowColorShemeForDeloneGroup"});
}

TEST_F(GroupSheetTest, BodyGroupOpacityReachesEveryBodyOfTheGroupAndItsSubgroups) {
  TBodiesGroup& root = *world.CreateRootBodiesGroup("Сооружения");
  TBodiesGroup* sub = root.MakeNewSubGroup("Квартал");
  TBody* a = AddBody("А");
  TBody* b = AddBody("Б");
  root.AddBodyToGroup(a, false);
  // The second body goes into the subgroup, so one edit on the root's sheet has to reach both
  // levels as well as the group's own GroupAlfa.
  sub->AddBodyToGroup(b, false);
  engine.AddBodiesGroupToProxy(&root);
  const auto& picks = Row("Прозрачность").PickList;
  ASSERT_EQ(picks.size(), 10u);
  EXPECT_EQ(picks.front(), "0.1=0.1");
  EXPECT_EQ(picks.back(), "1.0=1.0");
  Edit("Прозрачность", "0.3");
  EXPECT_DOUBLE_EQ(root.GroupAlfa, 0.3);
  EXPECT_DOUBLE_EQ(a->Alfa, 0.3);
  EXPECT_DOUBLE_EQ(b->Alfa, 0.3);
  EXPECT_EQ(ActionCaptions("Фильтр").front(), "Показать все сооружения");
}

TEST_F(GroupSheetTest, SelectingABodyGroupPutsItsVisibleBodiesIntoTheSelection) {
  TBodiesGroup& root = *world.CreateRootBodiesGroup("Сооружения");
  TBody* shown = AddBody("видимое");
  TBody* hidden = AddBody("скрытое");
  root.AddBodyToGroup(shown, false);
  root.AddBodyToGroup(hidden, false);
  shown->Visible = true;
  hidden->Visible = false;
  // The recorder is made after the bodies are added and their visibility is set, so the single
  // rebuild expected below comes from the selection. One rebuild is wanted for the whole group,
  // not one per body.
  worldtest::RecordingMirror scene(world, true);
  engine.AddBodiesGroupToProxy(&root);
  ClickEllipsis("Выделить на сцене");
  EXPECT_TRUE(shown->Selected);
  EXPECT_FALSE(hidden->Selected);
  EXPECT_EQ(scene.rebuilds, 1);
}

TEST_F(GroupSheetTest, AddingASubgroupAsksItsNameAndACancelMakesNothing) {
  TBodiesGroup& bodies = *world.CreateRootBodiesGroup("Сооружения");
  struct Case {
    const char* kind;
    std::function<void()> show;
    std::function<std::size_t()> children;
    std::function<std::string()> lastName;
    std::string asked;
  };
  TSoundsGroup& sounds = Root();
  TMicrofsGroup& points = *world.SoundCommander->RootMicrofsGroup();
  TDeloneGroup& fields = *world.DeloneGroups.front();
  // A generic lambda, because the four group types differ and share just the member names used
  // here. The empty check matters: back() on an empty list is undefined.
  const auto last = [](const auto& group) {
    return group.ChildGroups.empty() ? std::string() : group.ChildGroups.back()->GroupName;
  };
  // The callbacks capture the groups by reference, so one loop can drive all four kinds and see
  // their current number of children.
  const std::vector<Case> cases = {
      {"sources", [&] { engine.AddSoundsGroupToProxy(&sounds); }, [&] { return sounds.ChildGroups.size(); },
       [&] { return last(sounds); }, "Введите название группы"},
      {"points", [&] { engine.AddMicrofsGroupToProxy(&points); }, [&] { return points.ChildGroups.size(); },
       [&] { return last(points); }, "Введите название группы РТ"},
      {"fields", [&] { engine.AddDeloneGroupToProxy(&fields); }, [&] { return fields.ChildGroups.size(); },
       [&] { return last(fields); }, "Введите название группы"},
      {"bodies", [&] { engine.AddBodiesGroupToProxy(&bodies); }, [&] { return bodies.ChildGroups.size(); },
       [&] { return last(bodies); }, "Введите название группы"},
  };
  platform::ScriptedUserInteraction& person = *services->Messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    c.show();
    const std::size_t before = c.children();
    // The interaction keeps what it has shown across the cases, so this case's prompts are found
    // from this position on.
    const std::size_t shown = person.Shown().size();
    // An empty answer stands for a cancelled prompt. Answers must be queued before the click,
    // because the prompt takes its answer while the click is being handled.
    person.QueueInput(std::nullopt);
    ClickEllipsis("Добавить подгруппу");
    EXPECT_EQ(c.children(), before) << "cancelled";
    person.QueueInput(std::string("Новая"));
    c.show();
    ClickEllipsis("Добавить подгруппу");
    ASSERT_EQ(c.children(), before + 1);
    EXPECT_EQ(c.lastName(), "Новая");
    // Both attempts must ask, the cancelled one as well. The checks below look at the first of
    // these two prompts.
    ASSERT_EQ(person.Shown().size(), shown + 2);
    EXPECT_EQ(person.Shown()[shown].kind, platform::ShownText::Kind::Input);
    EXPECT_EQ(person.Shown()[shown].text, c.asked) << "the group's own prompt";
  }
}

TEST_F(GroupSheetTest, ListSheetsOfPointsAndFields) {
  // Turned off so that the label height row appears in metres, as the expected list of captions
  // has it.
  world.SoundCommander->UseFacedFonts = false;
  engine.AddMicrofsListToProxy(&world);
  EXPECT_EQ(AllKeys(), (std::vector<std::string>{"Высота подписи РТ, м", "Подписывать РТ", "Значение для вывода", "Фильтр",
                                                 "Авторасчёт"}));
  EXPECT_FALSE(Row("Фильтр").ReadOnly) << "the list's filter row takes typing, stored nowhere";
  auto mic = std::make_unique<TMicrofObj>(&world);
  TMicrofObj* point = world.SoundCommander->AddMicrofToList(std::move(mic));
  // Switched on by hand so that the spread is visible: one click turns the commander's switch off,
  // and the point must follow from true to false.
  point->AutoCalc = true;
  ClickCheckBox("Авторасчёт");
  EXPECT_FALSE(world.SoundCommander->AutoCalc);
  EXPECT_FALSE(point->AutoCalc) << "the commander's switch reaches every point";

  engine.AddFieldsListToProxy(&world);
  EXPECT_EQ(AllKeys(), (std::vector<std::string>{"Включить все", "Выключить все", "Загрузить",
                                                 "Автосохранение при расчёте карт шума", "  Интервал автосохранения, мин"}));
  Edit("  Интервал автосохранения, мин", "12");
  // The interval belongs to the world's parameters, not to a field or a group.
  EXPECT_EQ(world.Params.AutosaveDeloneTime, 12);
}

}  // namespace
