#pragma once
// Pieces the object windows of the views are made of: a toolbar command with its hint, a
// checkable list line, bringing a window back to the front, and the inspector of a page with the
// window's actions its rows offer.

#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "views/kit/ProxyItem.h"

class QAction;
class QIcon;
class QListWidget;
class QListWidgetItem;
class QTableWidget;
class QObject;
class QToolBar;
class QWidget;
class TProxyProperties;
class ValueListEditor;

namespace windowkit {

// A hint "short|long" holds the tooltip before the bar and the status-line text after it; a hint
// without a bar is both.
std::string ShortHint(const std::string& hint);
std::string LongHint(const std::string& hint);
// Gives an action or a button its hint: the short part as its tooltip, the long one as its
// status-line text; the bar itself is never shown.
void SetHint(QAction* action, const std::string& hint);
void SetHint(QWidget* widget, const std::string& hint);

// A command of the toolbar with its caption and hint; a click runs handler while context lives.
QAction* AddToolAction(QToolBar* bar, QObject* context, const char* caption, const char* hint,
                       std::function<void()> handler);
// A line of the list the person checks, unchecked at first.
QListWidgetItem* AddCheckLine(QListWidget* list, const QString& text);
// The state picture of a line of a sheet's item tree: a box, filled green for an item shown,
// empty for a hidden one.
QIcon ShownStateIcon(bool shown);
// Shows the window again: restored if minimised, raised above the others and active.
void BringBack(QWidget* window);

// A widget that the person may use while long work runs (the progress window, a window's own
// stop button): the shell's gate of long work lets its input through. Its children inherit it.
void LetActDuringWork(QWidget* widget);
bool ActsDuringWork(const QWidget* widget);
// An inspector filling the page ("Наименование", "Величина"), drawing from engine. The captions
// of the object windows' rows are long: their column is 300 pixels wide.
ValueListEditor* AddSheetEditor(QWidget* page, TProxyProperties& engine);

// Widens each column of the grid whose captions or cells its width cuts, so that every text shows
// whole; no column becomes narrower than it is.
void FitColumnsToTexts(QTableWidget& grid);

// A window's action offered on the rows of its sheets; it runs with the inspector it was clicked
// in. The hint is the caption.
class TSheetAction : public IProxyAction {
 public:
  TSheetAction(std::string caption, std::function<void(TProxyProperties&)> run)
      : caption_(std::move(caption)), run_(std::move(run)) {}
  std::string Caption() const override { return caption_; }
  std::string Hint() const override { return caption_; }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties& sender) override { run_(sender); }

 private:
  std::string caption_;
  std::function<void(TProxyProperties&)> run_;
};

}  // namespace windowkit
