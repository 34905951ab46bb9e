#pragma once
// The mouse cursors of the editing modes: the system's own shapes and the program's three
// (shifting a room wall, picking sound objects, measuring), drawn here once.

#include <QCursor>

#include "views/kit/ViewCommands.h"

QCursor ModeCursor(TViewCursor cursor);
