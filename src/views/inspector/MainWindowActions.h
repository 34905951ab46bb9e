#pragma once
// The main window's commands that sheets offer as row actions and icons. Each runs the command of
// that name through the main window services, as if the person had chosen it, passing how the
// sheet that ran it fills itself again.

#include <functional>
#include <string>

class IProxyAction;

// The command's shared action for the run, captioned and hinted as the command's list in
// MainWindowActions.cpp says. A name not listed raises.
IProxyAction* MainWindowAction(const std::string& name);

// Runs the main window's command of that name, for a row's ellipsis button.
std::function<void()> MainWindowCommand(const std::string& name);
