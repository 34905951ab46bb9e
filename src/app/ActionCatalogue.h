#pragma once
// The program's catalogue of commands: the main window's own actions, menus, tool bar and tool
// tabs, and those every subsystem registers with their handlers and windows, filled once. The
// main window builds its menu bar, tool bars and tool tabs from it.
//
// Plain C++.

#include <string>
#include <vector>

#include "views/kit/CommandCatalogue.h"

// The catalogue, filled by the main window and the subsystems on first use.
const TCommandCatalogue& ProgramCatalogue();
// The main window's own part of it.
void RegisterMainWindowCommands(TCommandCatalogue& catalogue);

// The caption of the recent-files submenu and of its placeholder entry.
inline constexpr const char* kRecentFilesMenu = "Последние открытые";
inline constexpr const char* kRecentFilesEmpty = "(список пуст)";
// The fifteen reopen slots are Action8 ... Action22.
inline constexpr int kFirstReopenAction = 8;
inline constexpr int kReopenActionCount = 15;
std::string ReopenActionName(int slot);

// Every action row, in registration order.
const std::vector<TActionRow>& ActionCatalogue();
// The row of that name, or null.
const TActionRow* FindActionRow(const std::string& name);
// The menus of the menu bar, left to right.
const std::vector<TMenuRow>& MainMenuRows();
// The actions of the tool bar above the window chooser, with their pictures.
const std::vector<TMenuEntry>& MainToolBarRow();


// Commands of buttons that no action carries.
inline constexpr const char* kKillDuplicatedVertsButton = "ToolButton70";
inline constexpr const char* kDeleteBookmarkButton = "DeleteBookmark";
// The floor-plan editor on the storey selected in the object tree.
inline constexpr const char* kFloorEditorButton = "FloorWndAction";

// The seven tool tabs in tab order, and the left tool bar beside them.
const std::vector<TToolTabRow>& ToolTabRows();
const std::vector<TToolButtonRow>& LeftToolBarRow();
// Hidden when the program starts: the developer's test bench and the calculation server, which
// is no part of the program.
const std::vector<std::string>& StartUpHiddenActions();
// The caption without its access-key marks ("Загрузить .&DXF файл" -> "Загрузить .DXF файл").
std::string PlainCaption(const std::string& caption);
