// The sheets of source, point, field and body groups and of the world's point and field lists:
// names, sort orders, filters, subgroups, member counts and the display options of a kind.

#include <string>
#include <vector>

#include "core/Delone.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/OktavCaptions.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/inspector/MainWindowActions.h"
#include "views/inspector/SoundSheetRows.h"
#include "views/kit/FieldCommands.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/WorldFields.h"

using namespace soundsheets;

namespace {

// Builds the inspector sheets of source, point, field and body groups and of a world's point and
// field lists. Each public method gives BuildSheet a callback that opens the same sheet again and
// one that adds the rows, and small helpers supply the rows several sheets share. An edit first
// lands in the bound field; the row's handler then makes the group, commander or world act on it.
// A group without a ParentGroup counts as the root: it has no name row and gets filter actions of
// its own. Handlers hold references, so the object must outlive its sheet.
const std::vector<std::string>& SoundOrder() {
  static const std::vector<std::string> picks = {
      "по порядку=0",           "новые сверху=1",           "по убыванию дневных УЗМ=2", "по возрастанию дневных УЗМ=3",
      "по убыванию ночных УЗМ=4", "по возрастанию ночных УЗМ=5", "по названию (а-я)=6",       "по названию (я-а)=7"};
  return picks;
}

// The same codes 0 to 7 as SoundOrder, with captions that speak of levels at a point. The number
// after the equals sign is the sort code, so captions may be reworded but codes must stay in step
// with the group's sorting.
const std::vector<std::string>& PointOrder() {
  static const std::vector<std::string> picks = {
      "по порядку=0",           "новые сверху=1",           "по убыванию дневных УЗД=2", "по возрастанию дневных УЗД=3",
      "по убыванию ночных УЗД=4", "по возрастанию ночных УЗД=5", "по названию (а-я)=6",       "по названию (я-а)=7"};
  return picks;
}

// "не выводить" and the day and night values a calculation point can show on the scene.
std::vector<std::string> ShownPointValues() {
  // The day bands take codes from 2 upwards and the night values begin at 11, so there is room for
  // nine bands: the ninth gets 8 + 2 = 10. A tenth would get 11 and clash with the night
  // equivalent level.
  std::vector<std::string> picks = {"не выводить=-1", "Lэкв.(день)=0", "Lмакс.(день)=1"};
  for (std::size_t i = 0; i < OktavCaptions.size(); ++i)
    picks.push_back(std::string(OktavCaptions[i]) + " (день)=" + std::to_string(i + 2));
  picks.push_back("Lэкв.(ночь)=11");
  picks.push_back("Lмакс.(ночь)=12");
  // Night bands follow the two night totals: the first gets 0 + 13 = 13, which is 11 above its day
  // code.
  for (std::size_t i = 0; i < OktavCaptions.size(); ++i)
    picks.push_back(std::string(OktavCaptions[i]) + " (ночь)=" + std::to_string(i + 13));
  return picks;
}

// The world is tested when the handler runs, so callers may pass null and still get a function
// that can be called; it then does nothing.
std::function<void()> Redraw(TWorld* world) {
  return [world] {
    if (world != nullptr) world->ReDrawMirrors();
  };
}

// The label height of sources or points: pixels while labels face the viewer, else metres.
void AddLabelHeight(TProxyProperties& engine, TSoundCommander& commander, const std::string& of, int& pixels,
                    double& metres) {
  // The mode is read while the sheet is being built. The row keeps its unit and its field, whole
  // pixels or fractional metres, until the sheet is built again.
  if (commander.UseFacedFonts) {
    auto row = engine.AddRow(nullptr, ppkInteger, pptInteger, "Высота подписи " + of + ", пиксели");
    row->Bind(pixels);
    row->OnAfterChangeProc = Redraw(commander.ParentWorld);
  } else {
    AddFloat(engine, nullptr, "Высота подписи " + of + ", м", metres)->OnAfterChangeProc = Redraw(commander.ParentWorld);
  }
}

// Shared by the root point group and the world's point list. Both edit the same commander, so a
// value set in one sheet is the value the other shows.
void AddPointDisplayRows(TProxyProperties& engine, TSoundCommander& commander) {
  AddLabelHeight(engine, commander, "РТ", commander.MicrofLabelPixelsHeight, commander.MicrofLabelHeight);
  AddCheck(engine, nullptr, "Подписывать РТ", commander.ShowMicNames)->OnAfterChangeProc = Redraw(commander.ParentWorld);
  AddIntList(engine, nullptr, "Значение для вывода", commander.ValueIndexForShow, ShownPointValues())->OnAfterChangeProc =
      Redraw(commander.ParentWorld);
}

// The check box changes just the flag; UpdateAutoCalcStatus is what makes the commander act on it.
TRow AddAutoCalc(TProxyProperties& engine, TSoundCommander& commander) {
  auto row = AddCheck(engine, nullptr, "Авторасчёт", commander.AutoCalc);
  row->OnAfterChangeProc = [&commander] { commander.UpdateAutoCalcStatus(); };
  return row;
}

// Returns the row so that the caller can go on with it: the source sheet may lock it, and the
// point sheet may add the facade action.
TRow AddGroupName(TProxyProperties& engine, std::string& name) {
  auto row = AddText(engine, nullptr, "Название группы", name);
  row->Action = MainWindowAction("RefreshGuide");
  return row;
}

// The sort callback takes no argument: it relies on sortType already holding the chosen code when
// the handler runs. The groups name their sorting through this callback, so the helper needs no
// common group type.
void AddSortRow(TProxyProperties& engine, int& sortType, const std::vector<std::string>& picks,
                std::function<void()> sort) {
  auto row = AddIntList(engine, nullptr, "Сортировать", sortType, picks);
  row->OnAfterChangeProc = std::move(sort);
  row->Action = MainWindowAction("RefreshGuide");
}

// The row is bound to no field; its icons do the work, one for each action name. Only the world's
// point list asks for a row that can be typed in.
void AddFilter(TProxyProperties& engine, std::initializer_list<const char*> actions, bool readOnly = true) {
  auto row = engine.AddRow(nullptr, ppkText, pptString, "Фильтр");
  row->ReadOnly = readOnly;
  for (const char* name : actions) row->ValueActions.push_back(MainWindowAction(name));
}

// The root's or the subgroup's show and hide filters of a group of the world's lists.
void AddGroupFilter(TProxyProperties& engine, bool root) {
  // Serves point and field groups. Source and body groups pass their own action names to
  // AddFilter.
  if (root)
    AddFilter(engine, {"ShowAllGroups", "HideAllGroups", "InvertShowGroups"});
  else
    AddFilter(engine, {"ShowAllGroupItems", "HideAllGroupItems", "InvertShowGroups"});
}

// Asks for the name of a new subgroup as the group proposes it and makes the subgroup with the
// answer; nothing when the person cancels.
template <class Group, class Make>
void AskSubGroup(const Group& group, Make make) {
  // InputQuery starts from the proposal and writes the answer back into name, so make receives the
  // edited text. As a template this works with any group that has SubGroupQuestion, while the
  // caller supplies the group's own way of making a child.
  const platform::TextQuestion question = group.SubGroupQuestion();
  std::string name = question.proposal;
  if (platform::InputQuery(question.caption, question.prompt, name)) make(name);
}

void AddSubGroupRow(TProxyProperties& engine, std::function<void()> add) {
  auto row = engine.AddRow(nullptr, ppkDialog, pptString, "Добавить подгруппу");
  row->BtnProc = std::move(add);
  row->Action = MainWindowAction("RefreshGuide");
}

// "Объектов в группе" and, with subgroups, the members they hold.
void AddCounts(TProxyProperties& engine, const char* own, const char* below, std::size_t ownCount, int allCount,
               bool hasChildren) {
  // The total includes the group's own members, so they are taken off: 12 in all with 5 of its own
  // leaves 7 in subgroups. The cast keeps the subtraction signed. Both texts are fixed when the
  // sheet is built and do not follow later changes by themselves.
  AddFixedText(engine, nullptr, own, std::to_string(ownCount));
  if (hasChildren) AddFixedText(engine, nullptr, below, std::to_string(allCount - static_cast<int>(ownCount)));
}

// These settings live in the world's Params, not in a group, which is why the root field group and
// the world's field list can both offer them.
void AddAutosaveRows(TProxyProperties& engine, TWorld& world) {
  engine.AddRow(nullptr, ppkText, pptString, "Загрузить")->NameActions.push_back(MainWindowAction("LoadDelone"));
  AddCheck(engine, nullptr, "Автосохранение при расчёте карт шума", world.Params.DoAutosaveDelone);
  engine.AddRow(nullptr, ppkInteger, pptInteger, "  Интервал автосохранения, мин")->Bind(world.Params.AutosaveDeloneTime);
}

// A series is picked by its index in ValuesNames: names A and B give "A=0" and "B=1".
std::vector<std::string> SeriesPicks(const TDelone& field) {
  std::vector<std::string> picks;
  for (std::size_t i = 0; i < field.ValuesNames.size(); ++i) picks.push_back(field.ValuesNames[i] + "=" + std::to_string(i));
  return picks;
}

void SoundsGroupRows(TProxyProperties& engine, TSoundsGroup& group) {
  const bool root = group.ParentGroup == nullptr;
  // Groups with a GroupType above 1 show their name but do not let it be edited.
  if (!root) AddGroupName(engine, group.GroupName)->ReadOnly = group.GroupType > 1;
  AddSortRow(engine, group.SortType, SoundOrder(), [&group] { group.DoSort(); });
  // Label heights belong to the commander and so hold for all its sources; they are offered once,
  // at the root, and left out when the group has no commander.
  if (root && group.Commander != nullptr)
    AddLabelHeight(engine, *group.Commander, "ИШ", group.Commander->SoundLabelPixelsHeight,
                   group.Commander->SoundLabelHeight);
  if (root)
    AddFilter(engine, {"ShowAllSounds", "HideAllSounds", "ShowOnlyPulse", "ShowOnlyNoPulse", "InvertShowSounds"});
  else
    AddFilter(engine, {"ShowAllChildSounds", "HideAllChildSounds", "ShowOnlyPulse", "ShowOnlyNoPulse", "InvertShowSounds"});
  AddSubGroupRow(engine, [&group] {
    AskSubGroup(group, [&group](const std::string& name) { group.NewChildGroup(name); });
  });
  AddCounts(engine, "Источников в группе", "Источников в подгруппах", group.Sounds.size(), group.AllSoundsCount(),
            !group.ChildGroups.empty());
}

// Takes the commander by reference without a test, so it must be called only for a group that has
// one; AddMicrofsGroupToProxy checks this first.
void MicrofsGroupRows(TProxyProperties& engine, TMicrofsGroup& group) {
  TSoundCommander& commander = *group.Commander;
  const bool root = group.ParentGroup == nullptr;
  if (!root) {
    auto name = AddGroupName(engine, group.GroupName);
    // The facade plot is offered for a named subgroup that is tied to a wall.
    if (group.ParentWall != nullptr) name->NameActions.push_back(MainWindowAction("MakeFasadePlot"));
  }
  // Display options and automatic calculation are the commander's settings, not the group's, so
  // subgroups do not repeat them.
  if (root) {
    AddPointDisplayRows(engine, commander);
    AddAutoCalc(engine, commander);
  }
  AddSortRow(engine, group.SortType, PointOrder(), [&group] { group.DoSort(); });
  // This row and the next hold no value. They are locked against typing and serve as places for an
  // action icon.
  auto report = engine.AddRow(nullptr, ppkText, pptString, "Отчёт по группе");
  report->ReadOnly = true;
  report->ValueActions.push_back(MainWindowAction("GroupMicrofsReport"));
  auto recalc = engine.AddRow(nullptr, ppkText, pptString, "Пересчитать УЗД");
  recalc->ReadOnly = true;
  recalc->ValueActions.push_back(MainWindowAction("RecalcMicrofsGroup"));
  AddGroupFilter(engine, root);
  AddSubGroupRow(engine, [&group] {
    AskSubGroup(group, [&group](const std::string& name) { group.AddSubGroup(name); });
  });
  AddCounts(engine, "Объектов в группе", "Объектов в подгруппах", group.Items.size(), group.AllItemsCount(),
            !group.ChildGroups.empty());
}

void DeloneGroupRows(TProxyProperties& engine, TDeloneGroup& group) {
  const bool root = group.ParentGroup == nullptr;
  if (!root) AddGroupName(engine, group.GroupName);
  if (root && group.ParentWorld != nullptr) {
    AddAutosaveRows(engine, *group.ParentWorld);
  }
  AddGroupFilter(engine, root);
  AddSubGroupRow(engine, [&group] {
    AskSubGroup(group, [&group](const std::string& name) { group.AddSubGroup(name); });
  });
  // The names come from the first field, yet the chosen index goes to the whole group through
  // SetValueIndexToAll, so the choice assumes fields that keep their series in the same order. A
  // group with no first field gets no such row.
  if (const TDelone* first = group.getFirstItem()) {
    auto series = AddIntList(engine, nullptr, "Значение для показа", group.CurValueIndex, SeriesPicks(*first));
    series->OnAfterChangeProc = [&group] { group.SetValueIndexToAll(); };
    series->Action = MainWindowAction("RefreshGuide");
  }
  engine.AddRow(nullptr, ppkDialog, pptString, "Пересчитать все поля группы")->BtnProc = [&group] {
    RecalcDeloneGroupCommand(group);
  };
  // The scheme is chosen in the colour-scheme window; the row shows its name.
  engine.AddFixedRow(nullptr, ppkDialog, pptString, "Задать общую цветовую схему", ColorShemeName(group.ColorShemeIDX))
      ->BtnProc = MainWindowCommand("ShowColorShemeForDeloneGroup");
  AddCounts(engine, "Объектов в группе", "Объектов в подгруппах", group.Items.size(), group.AllItemsCount(),
            !group.ChildGroups.empty());
}

void BodiesGroupRows(TProxyProperties& engine, TBodiesGroup& group) {
  const bool root = group.ParentGroup == nullptr;
  if (!root) AddGroupName(engine, group.GroupName);
  // Bodies have no sound levels to sort by, so their codes differ from the other lists: sorting by
  // name is 2 and 3 here, not 6 and 7.
  AddSortRow(engine, group.SortType, {"по порядку=0", "новые сверху=1", "по названию (а-я)=2", "по названию (я-а)=3"},
             [&group] { group.DoSort(); });
  if (root)
    AddFilter(engine, {"ShowAllBodies", "HideAllBodies", "InvertShowBodies"});
  else
    AddFilter(engine, {"ShowAllChildBodies", "HideAllChildBodies", "InvertShowBodies"});
  AddSubGroupRow(engine, [&group] {
    AskSubGroup(group, [&group](const std::string& name) { group.MakeNewSubGroup(name); });
  });
  engine.AddRow(nullptr, ppkDialog, pptString, "Выделить на сцене")->BtnProc = [&group] { group.AddToSelectionBuffer(); };
  AddCounts(engine, "Объектов в группе", "Объектов в подгруппах", group.Bodies.size(), group.AllBodiesCount(),
            !group.ChildGroups.empty());
  // Colour and opacity work in two steps: the row writes the group's own field, then
  // SetGroupFaceColor or SetGroupAlfa, which take no argument, apply what is stored there.
  auto colour = engine.AddRow(nullptr, ppkColor, pptInteger, "Цвет объектов");
  colour->Bind(group.GroupFaceColor);
  colour->OnAfterChangeProc = [&group] { group.SetGroupFaceColor(); };
  auto opacity = engine.AddRow(nullptr, ppkDropDownList, pptFloat, "Прозрачность");
  opacity->Bind(group.GroupAlfa);
  opacity->PickList = OpacityPickList();
  opacity->OnAfterChangeProc = [&group] { group.SetGroupAlfa(); };
}

}  // namespace

// A group without a commander still gets its sheet, with a null world; SoundsGroupRows then leaves
// out the label height.
void TProxyProperties::AddSoundsGroupToProxy(TSoundsGroup* Obj) {
  TWorld* world = Obj->Commander != nullptr ? Obj->Commander->ParentWorld : nullptr;
  BuildSheet(Obj, {"AddSoundsGroupToProxy", [this, Obj] { AddSoundsGroupToProxy(Obj); }}, {world, {Obj}},
             [this, Obj] { SoundsGroupRows(*this, *Obj); });
}

void TProxyProperties::AddMicrofsGroupToProxy(TMicrofsGroup* Obj) {
  if (Obj->Commander == nullptr) {
    // A group outside a commander has nothing to show.
    AddEmptyList();
    return;
  }
  BuildSheet(Obj, {"AddMicrofsGroupToProxy", [this, Obj] { AddMicrofsGroupToProxy(Obj); }},
             {Obj->Commander->ParentWorld, {Obj}}, [this, Obj] { MicrofsGroupRows(*this, *Obj); });
}

void TProxyProperties::AddDeloneGroupToProxy(TDeloneGroup* Obj) {
  BuildSheet(Obj, {"AddDeloneGroupToProxy", [this, Obj] { AddDeloneGroupToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] { DeloneGroupRows(*this, *Obj); });
}

void TProxyProperties::AddBodiesGroupToProxy(TBodiesGroup* Obj) {
  BuildSheet(Obj, {"AddBodiesGroupToProxy", [this, Obj] { AddBodiesGroupToProxy(Obj); }}, {Obj->ParentWorld, {Obj}},
             [this, Obj] { BodiesGroupRows(*this, *Obj); });
}

// Needs a world that has a SoundCommander, since the rows bind to its fields. The sheet belongs to
// the world, but the object listed beside it is the commander, which is what the edits change.
void TProxyProperties::AddMicrofsListToProxy(TWorld* Obj) {
  BuildSheet(Obj, {"AddMicrofsListToProxy", [this, Obj] { AddMicrofsListToProxy(Obj); }},
             {Obj, {Obj->SoundCommander.get()}}, [this, Obj] {
               TSoundCommander& commander = *Obj->SoundCommander;
               AddPointDisplayRows(*this, commander);
               // Typing here stores nothing; the icons work on every point of the world.
               AddFilter(*this, {"ShowAllMicrofs", "HideAllMicrofs", "InvertShowMicrofs"}, false);
               AddAutoCalc(*this, commander);
             });
}

void TProxyProperties::AddFieldsListToProxy(TWorld* Obj) {
  BuildSheet(Obj, {"AddFieldsListToProxy", [this, Obj] { AddFieldsListToProxy(Obj); }}, {Obj, {}},
             [this, Obj] {
               AddRow(nullptr, ppkDialog, pptString, "Включить все")->BtnProc = [Obj] {
                 // The object tree is refreshed only when the call returns true; the switch-off
                 // row below follows the same rule.
                 if (ShowAllDelone(*Obj)) platform::MainWindow().RefreshObjectTree();
               };
               AddRow(nullptr, ppkDialog, pptString, "Выключить все")->BtnProc = [Obj] {
                 if (HideAllDelone(*Obj)) platform::MainWindow().RefreshObjectTree();
               };
               AddAutosaveRows(*this, *Obj);
             });
}
