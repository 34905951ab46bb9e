#pragma once
// "Обновить классификаторы": the reference lists the program keeps in memory read again from the
// reference database after the catalogue changed it.

#include <vector>

#include "platform/ShellServices.h"

class TWorld;

// With at least one world open: the daylight tables, the colour schemes (currentIndex back to 0),
// the noise reference tables and each world's commander lists. Nothing with no world open. A
// failure is shown; the lists read before it keep their new content.
void ReloadDBLists(const std::vector<TWorld*>& worlds, std::vector<platform::TColorSheme>& schemes,
                   int& currentIndex);
