#pragma once
// The main window's commands that sheets offer as row actions and icons. Each runs the command
// of that name through the main-window services, passing the sheet's rebuild for the commands
// that fill the sheet again; one action object per command for the whole run.

#include <string>

class IProxyAction;

namespace sheetactions {

// The command's action; the caption is the one its first request gave.
IProxyAction* MainWindowAction(const std::string& command, const std::string& caption);

// The commands the factor and window sheets offer.
IProxyAction* RepaintCurWorld();
IProxyAction* RefreshGuide();

}  // namespace sheetactions
