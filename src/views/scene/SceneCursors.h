#pragma once
// The mouse cursors of the editing modes: the system's own shapes and the program's three
// (shifting a room wall, picking sound objects, measuring), drawn here once.

#include <QCursor>

#include "world/MirrorWnd.h"

QCursor ModeCursor(TViewCursor cursor);
