#pragma once
// Pieces the object windows of the views are made of: a toolbar command with its hint, a
// checkable list line, and bringing a window back to the front.

#include <QString>
#include <functional>

class QAction;
class QListWidget;
class QListWidgetItem;
class QObject;
class QToolBar;
class QWidget;

namespace windowkit {

// A command of the toolbar with its caption and hint; a click runs handler while context lives.
QAction* AddToolAction(QToolBar* bar, QObject* context, const char* caption, const char* hint,
                       std::function<void()> handler);
// A line of the list the person checks, unchecked at first.
QListWidgetItem* AddCheckLine(QListWidget* list, const QString& text);
// Shows the window again: restored if minimised, raised above the others and active.
void BringBack(QWidget* window);

}  // namespace windowkit
