#pragma once
// How a message names an element of a project file to the person: in Russian, followed by the
// file's own element name in brackets, so that the person understands the message and can still
// find the element in the file: «строение «Дом 1» (Body)», «высота (BodyHeight)».
//
// One table serves every message about a file the program read: the values it refused, the
// values it filled in, the elements it left out and the elements it does not know.

#include <string>
#include <string_view>

#include "platform/XmlDocument.h"

// The Russian name of an element of that name in a project file: «тело» for "Body», «высота» for
// "BodyHeight"; empty for a name the table does not hold. owner: the name of the element holding
// it, for a name that means another thing there ("Na" of an "Antenna").
std::string_view RussianElementName(std::string_view element, std::string_view owner = {});

// The element named for the person: «высота (BodyHeight)»; a name the table does not hold stands
// alone, in quotes: «"FormatVersion"».
std::string ElementCaption(std::string_view element, std::string_view owner = {});

// An object of the file as the person finds it: its Russian name (a body's by its kind), the
// name it holds in its "Name" (or "GroupName") child when it has one, and its element name:
// «строение «Дом 1» (Body)», «сетка координат (CoordNet)».
std::string ObjectCaption(platform::XmlElement element);

// "не загружен", "не загружена", "не загружено" or "не загружены", agreeing with the Russian name
// ObjectCaption gives the element; "не загружен" for a name the table does not hold.
std::string_view LeftOutWords(platform::XmlElement element);
