#pragma once
// The rooms' commands: the editing modes that cut, merge, add and reshape rooms, put doors,
// windows, ceiling openings and balconies in them and move a daylight calculation point; the
// opening added on the other side of a wall; a room's piece absorbers added and deleted. They
// register their actions, the tool tab «Помещения» with two buttons on «Инсоляция и КЕО», and
// their handlers.

#include <string>

class TCommandCatalogue;
class TWorld;

// Texts of the commands.
inline constexpr const char* kBadNumber = "Неправильный формат числа! Повторите!";
inline constexpr const char* kSelectFloorFirst = "Для начала надо выделить этаж!";

// Asks a positive number with the input box, offering the default written with the pattern; false
// (after the message) when the text is no number. A cancelled box keeps the default.
bool AskPositive(const std::string& caption, const std::string& prompt, const std::string& pattern,
                 double defaultValue, double& value);

// Deletes the absorber at that position of the world's selected room's list, after asking; a
// position outside the list does nothing.
void DeleteAbsorberAt(TWorld& world, int index);

void RegisterRoomCommands(TCommandCatalogue& catalogue);
