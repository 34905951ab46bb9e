#include "app/QtUserInteraction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Counts the events of one kind it receives.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type_(type) {}
  bool event(QEvent* e) override {
    if (e->type() == type_) ++count;
    return QObject::event(e);
  }
  int count = 0;

 private:
  QEvent::Type type_;
};

}  // namespace

// The paint-only mode still lets the events that are no user input run; both modes can be asked
// for through the model's call.
TEST(QtUserInteraction, PaintOnlyModeRunsPendingEventsThatAreNoUserInput) {
  QtUserInteraction ui;
  platform::ScopedUserInteraction scope(std::make_unique<QtUserInteraction>());
  EventCounter counter(QEvent::User);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  ui.ProcessPaintMessages();
  EXPECT_EQ(counter.count, 1);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  platform::ProcessMessages(platform::PendingEvents::PaintOnly);
  EXPECT_EQ(counter.count, 2);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  platform::ProcessMessages();
  EXPECT_EQ(counter.count, 3);
}
