#include "app/WorkGate.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QThread>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "app/progress.h"
#include "platform/ShownFailure.h"
#include "views/kit/WindowKit.h"

namespace {

// How often the replay looks again while a dialog the command opened after its work stands.
constexpr int kRetryMs = 100;

// The person's input: what may act on a window. A button's or key's release acts only on what its
// press reached, which was either refused or came before the work: a window that took a press
// before the work began is let finish it.
bool IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    // A window may act on the pointer passing over it (the scene picks what lies under it).
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

// An input the person makes deliberately, answered with the word.
bool IsPress(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// The widget an object belongs to: itself, or its nearest widget parent (an action, a shortcut).
QWidget* WidgetOf(QObject* object) {
  for (QObject* o = object; o != nullptr; o = o->parent())
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  return nullptr;
}

bool IsModal(const QWidget& window) {
  return window.isModal() || window.windowModality() != Qt::NonModal;
}

}  // namespace

TWorkGate::TWorkGate(QWidget* mainWindow) : QObject(nullptr), mainWindow_(mainWindow) {
  retry_.setSingleShot(true);
  retry_.setInterval(kRetryMs);
  connect(&retry_, &QTimer::timeout, this, &TWorkGate::ReplayWhenSafe);
  qApp->installEventFilter(this);
  previous_ = platform::InstallLongWorkGate(this);
}

TWorkGate::~TWorkGate() {
  // What waited belongs to the windows going with the gate.
  platform::TakeIdleActions();
  platform::InstallLongWorkGate(previous_);
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void TWorkGate::WorkBegun(const std::string& name) {
  open_ = true;
  work_ = name;
  owner_ = QApplication::activeWindow();
  // What was held in an earlier work keeps the place it waits to return to: a work begun later,
  // deeper in a dialog, does not let it happen there.
  const int level = QThread::currentThread()->loopLevel();
  if (held_.empty()) {
    modalAtBegin_ = QApplication::activeModalWidget();
    loopLevelAtBegin_ = level;
  } else {
    loopLevelAtBegin_ = std::min(loopLevelAtBegin_, level);
  }
  modalsAtBegin_.clear();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && IsModal(*window)) modalsAtBegin_.insert(window);
  shownProgress_ = nullptr;
}

void TWorkGate::WorkEnded() {
  open_ = false;
  if (shownProgress_ != nullptr) shownProgress_->Close();
  shownProgress_ = nullptr;
  QMetaObject::invokeMethod(this, &TWorkGate::ReplayWhenSafe, Qt::QueuedConnection);
}

bool TWorkGate::Passes(const QWidget* widget) const {
  if (widget == nullptr) return true;
  if (windowkit::ActsDuringWork(widget)) return true;
  const QWidget* window = widget->window();
  // What the work itself opened: its questions and messages, a list such a dialog drops down.
  if (IsModal(*window) && modalsAtBegin_.count(window) == 0) return true;
  return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
}

bool TWorkGate::eventFilter(QObject* watched, QEvent* event) {
  if (!open_) return false;
  if (IsInput(*event)) return RefuseInput(watched, event);
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (Passes(widget)) return false;
  switch (event->type()) {
    case QEvent::Close:
      if (!event->spontaneous() || !widget->isWindow()) return false;
      HoldClose(widget, event);
      return true;
    case QEvent::ActivationChange:
      if (!widget->isWindow()) return false;
      Hold(Held::Activation, widget);
      return true;
    case QEvent::FocusIn:
      Hold(Held::FocusIn, widget, static_cast<QFocusEvent*>(event)->reason());
      return true;
    case QEvent::FocusOut:
      Hold(Held::FocusOut, widget, static_cast<QFocusEvent*>(event)->reason());
      return true;
    default:
      return false;
  }
}

bool TWorkGate::RefuseInput(QObject* watched, QEvent* event) {
  // The window system's input and the shortcuts it makes; what a program sends itself passes.
  const bool shortcut = event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
  if (!event->spontaneous() && !shortcut) return false;
  if (Passes(WidgetOf(watched))) return false;
  // A key the window would take as a shortcut is taken here, so that no shortcut acts; the key
  // itself is refused when it reaches the window.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (IsPress(*event)) ShowWord();
  event->accept();
  return true;
}

void TWorkGate::HoldClose(QWidget* window, QEvent* event) {
  // Left open for now: the close happens once the work has ended.
  event->ignore();
  Hold(Held::Close, window);
  if (window == owner_ || window == mainWindow_) platform::AskRunningWorkToStop();
}

void TWorkGate::Hold(Held kind, QWidget* widget, int reason) {
  held_.push_back({kind, widget, reason});
}

void TWorkGate::ShowWord() {
  TProgressForm* progress = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TProgressForm*>(window)) progress = form;
  if (progress != nullptr && !progress->isVisible()) {
    progress->ShowForWork(work_);
    shownProgress_ = progress;
  }
  if (progress != nullptr) progress->raise();
  QToolTip::showText(QCursor::pos(), QString::fromUtf8(platform::kWorkRunningText));
}

bool TWorkGate::SafeToReplay() const {
  // Back where the work began: no dialog the command opened after it stands, and no event loop of
  // one runs.
  return QApplication::activeModalWidget() == modalAtBegin_.data() &&
         QThread::currentThread()->loopLevel() <= loopLevelAtBegin_;
}

void TWorkGate::ReplayWhenSafe() {
  // A work begun meanwhile replays when it ends.
  if (platform::LongWorkRunning()) return;
  if (!SafeToReplay()) {
    retry_.start();
    return;
  }
  Replay();
}

void TWorkGate::Replay() {
  const std::vector<THeld> held = std::exchange(held_, {});
  std::set<const QWidget*> closing;
  for (const THeld& h : held)
    if (h.kind == Held::Close && h.widget != nullptr) closing.insert(h.widget);
  for (std::size_t i = 0; i < held.size(); ++i) {
    // Only a window's last activation counts.
    const THeld& h = held[i];
    const bool later = std::any_of(held.begin() + static_cast<std::ptrdiff_t>(i) + 1, held.end(), [&h](const THeld& o) {
      return o.kind == h.kind && o.widget == h.widget;
    });
    if (h.kind == Held::Activation && later) continue;
    // The boundary of what the person asked for meanwhile: each is told as its command would be.
    platform::ShowingFailure([&] { ReplayOne(h, closing); });
  }
  for (std::function<void()>& action : platform::TakeIdleActions()) platform::ShowingFailure(action);
}

void TWorkGate::ReplayOne(const THeld& held, const std::set<const QWidget*>& closing) {
  QWidget* widget = held.widget;
  if (widget == nullptr) return;
  switch (held.kind) {
    case Held::Close:
      if (widget->isVisible()) widget->close();
      break;
    case Held::Activation:
      // A window that is closing starts nothing more.
      if (widget->isVisible() && closing.count(widget) == 0) {
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(widget, &activation);
      }
      break;
    case Held::FocusIn:
    case Held::FocusOut: {
      const bool in = held.kind == Held::FocusIn;
      if (widget->hasFocus() != in) break;
      QFocusEvent focus(in ? QEvent::FocusIn : QEvent::FocusOut, static_cast<Qt::FocusReason>(held.reason));
      QCoreApplication::sendEvent(widget, &focus);
      break;
    }
  }
}
