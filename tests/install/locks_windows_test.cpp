#include "install/locks.h"

#include <gtest/gtest.h>

#include "base/win32.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

// The running copy records its process id with its lock, so a second copy can find its window; the record goes
// with the lock.
TEST(InstanceLock, TellsASecondCopyWhoHoldsIt) {
  test::TempDir temp;  // a temporary folder of its own: the lock is per temporary folder
  test::ScopedEnv tmp("TMP", temp.path()), tmpAlso("TEMP", temp.path());
  EXPECT_EQ(HeldLock::instanceHolder(), std::nullopt);
  {
    auto first = HeldLock::takeInstance();
    ASSERT_TRUE(first) << first.error().text();
    ASSERT_TRUE(first.value());
    auto second = HeldLock::takeInstance();
    ASSERT_TRUE(second) << second.error().text();
    EXPECT_FALSE(second.value());
    EXPECT_EQ(HeldLock::instanceHolder(), std::optional<unsigned long>(GetCurrentProcessId()));
  }
  EXPECT_EQ(HeldLock::instanceHolder(), std::nullopt);
}

}  // namespace
}  // namespace tavoro
