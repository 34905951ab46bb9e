#pragma once
// The main window's commands as data: one row per action (name, kind, category, caption, hint,
// picture, shortcut, radio group, auto-check, ticked, visible, enabled), and the menus and tool
// bars as lists of action names, from which the window builds its menu bar and tool bars. A
// command whose handler the window has not bound stays disabled.
//
// Plain C++: the window binds the handlers by action name.

#include <string>
#include <vector>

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

// The caption of the recent-files submenu and of its placeholder entry.
inline constexpr const char* kRecentFilesMenu = "Последние открытые";
inline constexpr const char* kRecentFilesEmpty = "(список пуст)";
// The fifteen reopen slots are Action8 ... Action22.
inline constexpr int kFirstReopenAction = 8;
inline constexpr int kReopenActionCount = 15;
std::string ReopenActionName(int slot);

// Every action row, in catalogue order.
const std::vector<TActionRow>& ActionCatalogue();
// The row of that name, or null.
const TActionRow* FindActionRow(const std::string& name);
// The menus of the menu bar, left to right.
const std::vector<TMenuRow>& MainMenuRows();
// The actions of the tool bar above the window chooser, with their pictures.
const std::vector<TMenuEntry>& MainToolBarRow();


// A button of a tool tab or of the left tool bar: its hint and the command it runs (an action's
// name, or one of the button commands below), a separator, or a hidden button.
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

// Commands of buttons that no action carries.
inline constexpr const char* kDistancesTableButton = "ToolButton9";
inline constexpr const char* kSoundsReportButton = "ToolButton68";
inline constexpr const char* kKillDuplicatedVertsButton = "ToolButton70";
inline constexpr const char* kDeleteBookmarkButton = "DeleteBookmark";
// The floor-plan editor on the storey selected in the object tree.
inline constexpr const char* kFloorEditorButton = "FloorWndAction";
// The tick table of the site's sun-path diagram in a spreadsheet.
inline constexpr const char* kSunPathReportButton = "SolarDiagrammToExcel";

// The seven tool tabs in tab order, and the left tool bar beside them.
const std::vector<TToolTabRow>& ToolTabRows();
const std::vector<TToolButtonRow>& LeftToolBarRow();
// Hidden when the program starts: the developer's test bench and the calculation server, which
// is no part of the program.
const std::vector<std::string>& StartUpHiddenActions();
// The caption without its access-key marks ("Загрузить .&DXF файл" -> "Загрузить .DXF файл").
std::string PlainCaption(const std::string& caption);
