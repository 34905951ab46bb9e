#pragma once
// The main window's commands that sheets offer as row actions and icons. Each runs the command of
// that name through the main window services, as if the person had chosen it, passing how the
// sheet that ran it fills itself again.

#include <string>

class IProxyAction;

// "RefreshGuide", "ZoomToSelection" ("Показать на сцене"), "LinkSoundObj" ("Связать с
// сооружением"), "UnLinkObjects" ("Удалить связь"), the show and hide filters of sources,
// points, groups and bodies, "MakeFasadePlot", "LoadDelone", "GroupMicrofsReport" and
// "RecalcMicrofsGroup"; one shared action per name for the run. A name not listed raises.
IProxyAction* MainWindowAction(const std::string& name);
