#pragma once
// The colour schemes' commands registered with the catalogue: the window "Палитра" kept for the
// run over the program's schemes («Палитра» in the menu «Редактор», on the current scheme new
// projects take), the same window on the active field and on the selected field group (the
// buttons of their property sheets), and the window asked for by an object that applies the
// choice itself.

#include <optional>
#include <vector>

#include "platform/ShellServices.h"

class ICommandContext;
class TCommandCatalogue;

// The kept window's name.
inline constexpr const char* kColorShemasWindow = "ColorShemasForm";

void RegisterColorShemeCommands(TCommandCatalogue& catalogue);

namespace palette {

// The program's colour schemes for the run, saved to and read from the reference database, and
// the position of the current one, which new projects take.
struct TColorShemeBook {
  std::vector<platform::TColorSheme> Shemes;
  int Current = 0;
};
TColorShemeBook& ProgramShemes();
// Reads the program's schemes from the reference database; nothing without one.
void LoadProgramShemes();

// The window "Палитра" shown for an asker that applies the choice itself: the position chosen
// with "Выбрать", none when cancelled.
std::optional<int> QueryColorSheme(ICommandContext& context, int ShemeIDX);

}  // namespace palette
