#pragma once
// The shell's gate of long work (platform/LongWork.h). A long work runs on the UI thread and lets
// the windows answer between its steps; while it runs, this filter of the application's events
// decides what of the person's doing may reach the windows, so that nothing can change or delete
// what the work reads:
// - the windows paint, move, resize and are exposed as ever, and the progress window (and any
//   widget marked to act during work: windowkit::LetActDuringWork) takes the person's input, so
//   that its stop and its close act at once; a dialog the work itself opens (a question, a
//   message) is answered as ever;
// - the person's input to every other window (clicks, keys, shortcuts, the wheel, drops) is
//   refused, and a press is answered with the word kWorkRunningText by the pointer, the progress
//   window shown with its stop button;
// - a window's closing asked by the window system (its ×, the program's close) waits: it is held,
//   and when the window is the one the work was started from or the main window, the work is asked
//   to stop; a window's activation and the keyboard focus moving in or out of a window are held
//   too, since a window that is activated may start work of its own and an editor that loses the
//   focus writes its value into the model.
// Once the work has ended and the command that ran it has returned to the loop that started it,
// what was held happens in the order it arose (a window closes as it would have, the unsaved-
// changes question included), then what waited for the end (WhenNoLongWork: an automatic save).
//
// One gate stands per program, installed with the main window.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "platform/LongWork.h"

class QWidget;
class TProgressForm;

class TWorkGate final : public QObject, public platform::ILongWorkGate {
  Q_OBJECT

 public:
  // Filters the application's events and serves as the platform's gate until destroyed.
  explicit TWorkGate(QWidget* mainWindow);
  ~TWorkGate() override;
  TWorkGate(const TWorkGate&) = delete;
  TWorkGate& operator=(const TWorkGate&) = delete;

  void WorkBegun(const std::string& name) override;
  void WorkEnded() override;

  // What is held now, for the tests: closes, activations and focus changes not yet replayed.
  int HeldCount() const { return static_cast<int>(held_.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Held { Close, Activation, FocusIn, FocusOut };
  struct THeld {
    Held kind;
    QPointer<QWidget> widget;
    int reason = 0;
  };

  bool Passes(const QWidget* widget) const;
  bool RefuseInput(QObject* watched, QEvent* event);
  void HoldClose(QWidget* window, QEvent* event);
  void Hold(Held kind, QWidget* widget, int reason = 0);
  // The word by the pointer, with the program's progress window (when it has one) shown with its
  // stop for a work that runs no progress of its own.
  void ShowWord();
  // The held events and the actions that waited, once the command that ran the work has returned.
  void ReplayWhenSafe();
  bool SafeToReplay() const;
  void Replay();
  void ReplayOne(const THeld& held, const std::set<const QWidget*>& closing);

  QPointer<QWidget> mainWindow_;
  QPointer<TProgressForm> shownProgress_;
  platform::ILongWorkGate* previous_ = nullptr;
  // The work running, and what stood when it began.
  bool open_ = false;
  std::string work_;
  QPointer<QWidget> owner_;
  QPointer<QWidget> modalAtBegin_;
  int loopLevelAtBegin_ = 0;
  std::set<const QWidget*> modalsAtBegin_;
  std::vector<THeld> held_;
  // Tries the replay again while a dialog the command opened after the work still stands.
  QTimer retry_;
};
