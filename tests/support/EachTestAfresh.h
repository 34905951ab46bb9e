#pragma once
// A window test program runs many tests in one process (a suite's tests always; whole programs
// in shards under scripts/test --shards). Each test meets the program as in a process of its own:
// - no mouse button held: QTest keeps the buttons it pressed in one global, a double click
//   (QTest::mouseDClick) leaves its button held, and every later QTest mouse move is a drag;
// - nothing left waiting in the event queue by the test before it: a message told after a paint
//   or command has returned (a zero-time timer) is delivered before the next test begins (to the
//   log), not into whichever later test first lets events run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace testsupport {

class StartEachTestAfresh : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
  }
};

// Installs the listener; call after ::testing::InitGoogleTest.
inline void InstallFreshStartForEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StartEachTestAfresh);
}

}  // namespace testsupport
