/*
 * Checks that a scoped desktop service replaces the global one until its scope ends, and that the
 * default service in a test run records files instead of opening them.
 */
#include "platform/DesktopShell.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DesktopShellTest, ScopedServiceStandsInAndTheDefaultComesBack) {
  platform::IDesktopShell* before = &platform::Desktop();
  {
    auto recording = std::make_unique<platform::RecordingDesktopShell>();
    // Taken before the move, which leaves recording empty.
    platform::RecordingDesktopShell* shell = recording.get();
    platform::ScopedDesktopShell scope(std::move(recording));
    EXPECT_EQ(&platform::Desktop(), shell);
    EXPECT_TRUE(platform::Desktop().OpenDocument("/tmp/a.xlsx"));
    shell->RefuseToOpen(true);
    // A refused request returns false but is still recorded, hence two entries below.
    EXPECT_FALSE(platform::Desktop().OpenDocument("/tmp/b.xlsx"));
    ASSERT_EQ(shell->Opened().size(), 2u);
    EXPECT_EQ(shell->Opened()[1], "/tmp/b.xlsx");
  }
  EXPECT_EQ(&platform::Desktop(), before);
}

TEST(DesktopShellTest, HeadlessDefaultRecordsTheFilesItWasAskedToOpen) {
  auto* headless = dynamic_cast<platform::RecordingDesktopShell*>(&platform::Desktop());
  ASSERT_NE(headless, nullptr);
  // The default service outlives a single test, so the check counts from what it already holds.
  const std::size_t before = headless->Opened().size();
  EXPECT_TRUE(platform::Desktop().OpenDocument("/tmp/c.xlsx"));
  ASSERT_EQ(headless->Opened().size(), before + 1);
  EXPECT_EQ(headless->Opened().back(), "/tmp/c.xlsx");
}

}  // namespace
