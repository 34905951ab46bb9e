#pragma once
// The program's help: the page "help.html" in the folder of the files the program ships, opened
// in the desktop's browser. F1 in the main window and "Справка" use this one routine.
//
// Plain C++: the page is handed to the desktop service.

#include <string>

inline constexpr const char* kHelpFileName = "help.html";

// Opens the help page of the data folder; nothing when it is missing or the desktop cannot open
// it (the help is a convenience: no message). True when handed to the desktop.
bool OpenHelpFile(const std::string& dataDir);
