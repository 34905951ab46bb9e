/*
 * Builds and adjusts small Qt pieces for the windows. Both SetHint overloads split their text with
 * ShortHint and LongHint, and AddToolAction passes its hint the same way. LetActDuringWork and
 * ActsDuringWork share one dynamic property, written on a single widget and looked for along its
 * chain of parents.
 */
#include "views/kit/WindowKit.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <QWidget>

#include "views/kit/ValueListEditor.h"

namespace windowkit {

// Without a bar find gives npos, and substr then takes the whole text.
std::string ShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }

// Only the first bar splits: "a|b|c" gives "b|c".
std::string LongHint(const std::string& hint) {
  const auto bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

void SetHint(QAction* action, const std::string& hint) {
  action->setToolTip(QString::fromStdString(ShortHint(hint)));
  action->setStatusTip(QString::fromStdString(LongHint(hint)));
}

void SetHint(QWidget* widget, const std::string& hint) {
  widget->setToolTip(QString::fromStdString(ShortHint(hint)));
  widget->setStatusTip(QString::fromStdString(LongHint(hint)));
}

QAction* AddToolAction(QToolBar* bar, QObject* context, const char* caption, const char* hint,
                       std::function<void()> handler) {
  QAction* action = bar->addAction(QString::fromUtf8(caption));
  SetHint(action, hint);
  // With context as the receiver, Qt drops the connection when it is destroyed. The lambda leaves
  // out the checked flag that triggered carries.
  QObject::connect(action, &QAction::triggered, context, [handler = std::move(handler)] { handler(); });
  return action;
}

void FitColumnsToTexts(QTableWidget& grid) {
  for (int column = 0; column < grid.columnCount(); ++column) {
    const int width = grid.columnWidth(column);
    grid.resizeColumnToContents(column);
    // Fitting to contents can also narrow: a column of 120 whose texts need 80 is put back to 120,
    // while one needing 150 keeps 150.
    if (grid.columnWidth(column) < width) grid.setColumnWidth(column, width);
  }
}

QListWidgetItem* AddCheckLine(QListWidget* list, const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  // Added last, so the list raises no itemChanged for the first check state; from here the list
  // owns the item.
  list->addItem(item);
  return item;
}

QIcon ShownStateIcon(bool shown) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.drawRect(1, 1, 9, 9);
  if (shown) painter.fillRect(3, 3, 6, 6, QColor(0, 128, 0));
  return QIcon(pixmap);
}

void BringBack(QWidget* window) {
  // Clears only the minimised bit, so a maximised window comes back maximised.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

namespace {
constexpr const char* kActsDuringWork = "hgActsDuringWork";
}  // namespace

void LetActDuringWork(QWidget* widget) {
  widget->setProperty(kActsDuringWork, true);
}

bool ActsDuringWork(const QWidget* widget) {
  // Starts at the widget itself; a null widget, or a chain without the property, gives false.
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
    if (w->property(kActsDuringWork).toBool()) return true;
  return false;
}

ValueListEditor* AddSheetEditor(QWidget* page, TProxyProperties& engine) {
  auto* editor = new ValueListEditor;
  editor->SetTitles("Наименование", "Величина");
  editor->setColumnWidth(0, 300);
  editor->Attach(engine);
  // The page must not have a layout yet, or this one is not installed. Through it the page becomes
  // the editor's parent and deletes it.
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor);
  return editor;
}

}  // namespace windowkit
