#pragma once
// The windows of the sources and calculation points registered with the catalogue: the property
// dialogs of the selected source («Свойства ИШ»), of the selected point («Свойства РТ») and of a
// composite source's point (a button of its property sheet), and the window «Расчётные точки»
// kept for the run, on the whole project («Список РТ») or on the selected group («Отчёт по
// группе»).

class ICommandContext;
class TCommandCatalogue;
class TMicrofObj;

// The kept points window's name.
inline constexpr const char* kAllMicrofsWindow = "AllMicrofsForm";

void RegisterPointWindowCommands(TCommandCatalogue& catalogue);

// The property dialog of the point, shown (brought back when it is open); a double click on a
// source's row of the point's report opens the source's dialog.
void OpenMicrofDialog(ICommandContext& context, TMicrofObj& point);
