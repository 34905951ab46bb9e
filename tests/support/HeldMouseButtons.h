#pragma once
// QTest keeps the mouse buttons it has pressed in one global for the whole process: a double
// click (QTest::mouseDClick) leaves its button held, and every later QTest mouse move is then a
// drag. A test meets the mouse with no button held, as in a process of its own, whether its
// suite runs in a process of its own or its program runs whole in shards (scripts/test --shards).
#include <gtest/gtest.h>

#include <QTest>

namespace testsupport {

class ReleaseHeldMouseButtons : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { QTestPrivate::qtestMouseButtons = Qt::NoButton; }
};

// Installs the listener; call after ::testing::InitGoogleTest.
inline void ReleaseHeldMouseButtonsBeforeEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldMouseButtons);
}

}  // namespace testsupport
