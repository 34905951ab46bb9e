/*
 * Throws and catches an exception, reports it from the catch block, then runs the event loop and
 * counts the messages a recording user interaction has collected. The scope takes ownership of
 * that recorder, so the test keeps a raw pointer to read it while the scope lives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <stdexcept>

#include "platform/HeadlessUserInteraction.h"
#include "views/scene/SceneFailures.h"

namespace {

void FailAt(const char* where) {
  try {
    throw std::runtime_error("нет грани");
  } catch (...) {
    // Passes no exception text: the report can find it only in the exception being handled.
    scene::ReportSceneFailure(where);
  }
}

TEST(SceneFailures, AFailureIsToldOnceAfterTheStepThatFailedHasReturned) {
  auto ui = std::make_unique<platform::HeadlessUserInteraction>();
  platform::HeadlessUserInteraction* shown = ui.get();
  platform::ScopedUserInteraction scope(std::move(ui));

  FailAt("ПроверкаОдногоМеста");
  EXPECT_TRUE(shown->Messages().empty()) << "not from inside the paint or build";
  FailAt("ПроверкаОдногоМеста");
  QCoreApplication::processEvents();

  ASSERT_EQ(shown->Messages().size(), 1U) << "every frame fails alike: one message";
  const std::string text = shown->Messages()[0];
  EXPECT_NE(text.find("ПроверкаОдногоМеста"), std::string::npos);
  EXPECT_NE(text.find("нет грани"), std::string::npos);

  FailAt("ДругоеМесто");
  QCoreApplication::processEvents();
  EXPECT_EQ(shown->Messages().size(), 2U) << "another place is told too";
}

}  // namespace
