#include "app/pipeline.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// The entry shows a cancel as information by its kind; the player reads this text.
TEST(CancelledError, IsACancelWithTheTextThePlayerReads) {
  const Error e = cancelledError();
  EXPECT_TRUE(e.isCancel());
  EXPECT_EQ(e.text(), "설치가 취소되었습니다.");
}

}  // namespace
}  // namespace tavoro
