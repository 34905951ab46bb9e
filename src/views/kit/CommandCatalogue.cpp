/*
 * Collects the actions, menus, tool buttons, handlers, conditions and window makers that are
 * registered by name, and gives them back in display order. A repeated action, menu, tab, handler,
 * condition or window maker is refused at once with an exception. Menu entries and tab buttons may
 * be added before their menu or tab, since that link is checked only when Menus or ToolTabs is
 * called. Those reading methods sort copies by rank and leave the registered rows as they were.
 */
#include "views/kit/CommandCatalogue.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Does not return: it throws std::logic_error with the kind of mistake and the name concerned.
[[noreturn]] void Refuse(const std::string& what, const std::string& name) {
  throw std::logic_error("Команда зарегистрирована неверно: " + what + " \"" + name + "\"");
}

// The result points into the container that was passed in, or is null when no place has the name.
// It must not be kept while that container can still grow.
template <typename Places>
const auto* FindPlace(const Places& places, const std::string& name) {
  const auto it = std::find_if(places.begin(), places.end(), [&](const auto& p) { return p.name == name; });
  return it == places.end() ? nullptr : &*it;
}

// The items of one place in rank order; a stable sort keeps registration order within a rank.
template <typename Ranked>
auto ItemsOf(const std::vector<Ranked>& ranked, const std::string& place) {
  // Pointers are sorted first and the items copied once afterwards. With A at rank 20 and then B
  // and C at rank 10, the result is B, C, A.
  std::vector<const Ranked*> chosen;
  for (const Ranked& entry : ranked)
    if (entry.place == place) chosen.push_back(&entry);
  std::stable_sort(chosen.begin(), chosen.end(), [](const Ranked* a, const Ranked* b) { return a->rank < b->rank; });
  std::vector<decltype(Ranked::item)> items;
  for (const Ranked* entry : chosen) items.push_back(entry->item);
  return items;
}

// The list is taken by value, so the sort works on a copy and const methods can call it.
template <typename Places>
Places SortedPlaces(Places places) {
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
  return places;
}

// Without this check an entry with a misspelt place would simply be missing from the result,
// because ItemsOf is asked only for registered places.
template <typename Ranked, typename Places>
void RequirePlaces(const std::vector<Ranked>& ranked, const Places& places, const char* what) {
  for (const Ranked& entry : ranked)
    if (FindPlace(places, entry.place) == nullptr) Refuse(what, entry.place);
}

}  // namespace

TMenuEntry MenuEntry(const std::string& action, int image) {
  TMenuEntry entry;
  entry.name = action;
  entry.image = image;
  return entry;
}

TToolButtonRow ToolButton(const std::string& hint, const std::string& command, bool visible) {
  TToolButtonRow button;
  button.hint = hint;
  button.command = command;
  button.visible = visible;
  return button;
}

TCommandHandler WhenWorldOpen(TCommandHandler handler) {
  // With no open world the command ends silently and the wrapped handler is not called.
  return [handler = std::move(handler)](ICommandContext& context) {
    if (context.CommandWorld() != nullptr) handler(context);
  };
}

void TCommandCatalogue::AddAction(TActionRow row) {
  if (FindAction(row.name) != nullptr) Refuse("действие повторено", row.name);
  actions_.push_back(std::move(row));
}

void TCommandCatalogue::AddMenu(const std::string& caption, int rank) {
  if (FindPlace(menus_, caption) != nullptr) Refuse("меню повторено", caption);
  // The caption doubles as the name of the menu, so AddMenuEntry must be given exactly the same
  // text.
  menus_.push_back({caption, caption, rank});
}

void TCommandCatalogue::AddMenuEntry(const std::string& menu, int rank, TMenuEntry entry) {
  menuEntries_.push_back({menu, rank, std::move(entry)});
}

void TCommandCatalogue::AddToolBarEntry(int rank, TMenuEntry entry) {
  // The tool bar is a single unnamed place. ToolBar asks for the same default value, so every
  // entry matches, and the left tool bar works the same way.
  toolBar_.push_back({{}, rank, std::move(entry)});
}

void TCommandCatalogue::AddToolTab(const std::string& name, const std::string& caption, int rank) {
  if (FindPlace(tabs_, name) != nullptr) Refuse("вкладка повторена", name);
  tabs_.push_back({name, caption, rank});
}

void TCommandCatalogue::AddToolTab(const std::string& name, const std::string& caption, int rank,
                                   const std::vector<TToolButtonRow>& buttons) {
  AddToolTab(name, caption, rank);
  int buttonRank = 0;
  // The listed buttons get ranks 10, 20, 30 and so on. A button added separately with rank 15
  // therefore lands between the first and the second.
  for (const TToolButtonRow& button : buttons) AddToolButton(name, buttonRank += 10, button);
}

void TCommandCatalogue::AddToolButton(const std::string& tab, int rank, TToolButtonRow button) {
  tabButtons_.push_back({tab, rank, std::move(button)});
}

void TCommandCatalogue::AddLeftToolButton(int rank, TToolButtonRow button) {
  leftButtons_.push_back({{}, rank, std::move(button)});
}

void TCommandCatalogue::AddHandler(const std::string& name, TCommandHandler handler) {
  // When the name is taken, emplace leaves the first handler in place and reports false, which
  // leads to the exception.
  if (!handlers_.emplace(name, std::move(handler)).second) Refuse("обработчик повторён", name);
}

void TCommandCatalogue::AddNeed(const std::string& name, TCommandNeed need) {
  if (!needs_.emplace(name, std::move(need)).second) Refuse("условие повторено", name);
}

void TCommandCatalogue::AddWindowMaker(const std::string& name, TWindowMaker maker) {
  if (!windowMakers_.emplace(name, std::move(maker)).second) Refuse("окно повторено", name);
}

// The pointer leads into the list of actions, so a later AddAction may invalidate it. An unknown
// name gives null.
const TActionRow* TCommandCatalogue::FindAction(const std::string& name) const {
  const auto it = std::find_if(actions_.begin(), actions_.end(), [&](const TActionRow& r) { return r.name == name; });
  return it == actions_.end() ? nullptr : &*it;
}

std::vector<TMenuRow> TCommandCatalogue::Menus() const {
  // The check runs before any row is built, so one entry with an unknown menu makes the whole call
  // throw.
  RequirePlaces(menuEntries_, menus_, "нет меню");
  std::vector<TMenuRow> rows;
  for (const TPlace& menu : SortedPlaces(menus_)) rows.push_back({menu.caption, ItemsOf(menuEntries_, menu.name)});
  return rows;
}

std::vector<TMenuEntry> TCommandCatalogue::ToolBar() const {
  return ItemsOf(toolBar_, {});
}

std::vector<TToolTabRow> TCommandCatalogue::ToolTabs() const {
  RequirePlaces(tabButtons_, tabs_, "нет вкладки");
  std::vector<TToolTabRow> rows;
  for (const TPlace& tab : SortedPlaces(tabs_)) rows.push_back({tab.name, tab.caption, ItemsOf(tabButtons_, tab.name)});
  return rows;
}

std::vector<TToolButtonRow> TCommandCatalogue::LeftToolBar() const {
  return ItemsOf(leftButtons_, {});
}

// An unknown name gives null, so test the result before calling the maker through it.
const TWindowMaker* TCommandCatalogue::FindWindowMaker(const std::string& name) const {
  const auto it = windowMakers_.find(name);
  return it == windowMakers_.end() ? nullptr : &it->second;
}
