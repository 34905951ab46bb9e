#pragma once
// The program's commands as data, filled at start by the subsystems: each registers its actions
// (name, kind, category, caption, hint, picture, shortcut, radio group, auto-check, ticked,
// visible, enabled), their places in the menus, the tool bar and the tool tabs, the handlers
// that run them by name and the makers of the windows they keep. The main window builds its menu
// bar, tool bars and tool tabs from the catalogue; a command whose handler nobody registered
// stays disabled.
//
// A place is a menu's caption or a tool tab's name with a rank: the entries of a place are shown
// by rank, so that a subsystem puts its entries between those of others without knowing them.
//
// Plain C++: a window maker returns a window the catalogue knows only by its declaration.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class QWidget;
class TWorld;

enum class TActionKind { Command, FileOpen, FileSaveAs, HelpContents };

struct TActionRow {
  std::string name;
  TActionKind kind = TActionKind::Command;
  std::string category;
  std::string caption;
  // A short hint, optionally followed by "|" and a long hint; empty for none.
  std::string hint;
  // Picture in the tool images; -1 for none.
  int image = -1;
  // A key combination in the portable text form ("Ctrl+O"); empty for none.
  std::string shortcut;
  // Radio behaviour: executing an auto-check action ticks it and unticks the others of its group.
  int groupIndex = 0;
  bool autoCheck = false;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
};

// One entry of a menu: an action with the picture the menu shows, a submenu, or a separator.
struct TMenuEntry {
  enum class Kind { Action, Submenu, Separator };
  Kind kind = Kind::Action;
  // The action's name, or the submenu's caption.
  std::string name;
  int image = -1;
  // The actions a submenu holds at first.
  std::vector<std::string> items;
};

struct TMenuRow {
  std::string caption;
  std::vector<TMenuEntry> entries;
};

// A button of a tool tab or of the left tool bar: its hint and the command it runs (an action's
// name, or a command registered without an action), a separator, or a hidden button.
struct TToolButtonRow {
  std::string hint;
  std::string command;
  bool visible = true;
  bool separator = false;
};

struct TToolTabRow {
  std::string name;
  std::string caption;
  std::vector<TToolButtonRow> buttons;
};

// A menu entry of an action with its picture, and a tool button.
TMenuEntry MenuEntry(const std::string& action, int image = -1);
TToolButtonRow ToolButton(const std::string& hint, const std::string& command, bool visible = true);

// What a registered command asks of the main window.
class ICommandContext {
 public:
  virtual ~ICommandContext() = default;
  // The active world, or null.
  virtual TWorld* CommandWorld() const = 0;
  // Every open world in opening order.
  virtual std::vector<TWorld*> OpenWorlds() const = 0;
  // Runs another command as if the person had chosen it.
  virtual void ExecuteAction(const std::string& name) = 0;
  // The main window: the parent of the windows a command opens.
  virtual QWidget* CommandWindow() = 0;
  // The window of that name, made by its registered maker on first use and kept for the run (made
  // again only after it was deleted); null when no maker of that name is registered.
  virtual QWidget* KeptWindow(const std::string& name) = 0;
  // The plan dialog showing the rectangle (lower-left and upper-right corners), asked again until
  // the plan has a size (each refusal told): the rectangle confirmed, none when cancelled.
  virtual std::optional<std::array<TXYZ, 2>> AskPlanRectangle(const std::array<TXYZ, 2>& shown) = 0;
  // Gives a world another command built its defaults, relief and view and makes it the active
  // one; the main window owns it after.
  virtual void InitAndShowNewWorld(std::unique_ptr<TWorld> world) = 0;
};

// The kept window as its class; null when there is none of that name or of that class.
template <typename Window>
Window* KeptWindowAs(ICommandContext& context, const std::string& name) {
  return dynamic_cast<Window*>(context.KeptWindow(name));
}

using TCommandHandler = std::function<void(ICommandContext&)>;
// The handler run only with an active world; without one the command does nothing. No command runs
// while long work runs: the shell's gate holds the person's input meanwhile (platform/LongWork.h).
TCommandHandler WhenWorldOpen(TCommandHandler handler);
// Makes a kept window; its parent is the main window.
using TWindowMaker = std::function<QWidget*(ICommandContext&, QWidget* parent)>;

// What a command needs of the person's choice to be offered, in the active world: while `met`
// does not hold (or no world is open) the main window disables its action and buttons and their
// hint says `need`, what to choose first.
struct TCommandNeed {
  std::function<bool(ICommandContext&)> met;
  std::string need;
};

class TCommandCatalogue {
 public:
  // Registration. A name given twice (an action, a handler, a window, a menu or a tab) is a fault
  // of the program and throws std::logic_error.
  void AddAction(TActionRow row);
  void AddMenu(const std::string& caption, int rank);
  void AddMenuEntry(const std::string& menu, int rank, TMenuEntry entry);
  // The tool bar above the window chooser.
  void AddToolBarEntry(int rank, TMenuEntry entry);
  void AddToolTab(const std::string& name, const std::string& caption, int rank);
  // A tab with its buttons ranked 10, 20, ... in the order given.
  void AddToolTab(const std::string& name, const std::string& caption, int rank,
                  const std::vector<TToolButtonRow>& buttons);
  void AddToolButton(const std::string& tab, int rank, TToolButtonRow button);
  // The tool bar beside the tool tabs.
  void AddLeftToolButton(int rank, TToolButtonRow button);
  void AddHandler(const std::string& name, TCommandHandler handler);
  void AddNeed(const std::string& name, TCommandNeed need);
  void AddWindowMaker(const std::string& name, TWindowMaker maker);

  // Every action row in registration order.
  const std::vector<TActionRow>& Actions() const { return actions_; }
  // The row of that name, or null.
  const TActionRow* FindAction(const std::string& name) const;
  // The places filled, each by rank (entries of one rank in registration order). An entry of a
  // menu or tab nobody registered is a fault (std::logic_error).
  std::vector<TMenuRow> Menus() const;
  std::vector<TMenuEntry> ToolBar() const;
  std::vector<TToolTabRow> ToolTabs() const;
  std::vector<TToolButtonRow> LeftToolBar() const;
  const std::map<std::string, TCommandHandler>& Handlers() const { return handlers_; }
  const std::map<std::string, TCommandNeed>& Needs() const { return needs_; }
  // The maker of that window, or null.
  const TWindowMaker* FindWindowMaker(const std::string& name) const;

 private:
  template <typename Item>
  struct TRanked {
    std::string place;
    int rank = 0;
    Item item;
  };
  struct TPlace {
    std::string name;
    std::string caption;
    int rank = 0;
  };

  std::vector<TActionRow> actions_;
  std::vector<TPlace> menus_;
  std::vector<TRanked<TMenuEntry>> menuEntries_;
  std::vector<TRanked<TMenuEntry>> toolBar_;
  std::vector<TPlace> tabs_;
  std::vector<TRanked<TToolButtonRow>> tabButtons_;
  std::vector<TRanked<TToolButtonRow>> leftButtons_;
  std::map<std::string, TCommandHandler> handlers_;
  std::map<std::string, TCommandNeed> needs_;
  std::map<std::string, TWindowMaker> windowMakers_;
};
