#include "base/result.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

// A cancel is told from a failure by its kind alone, whatever either text says, and keeps its kind in a Result.
TEST(Error, ACancelIsAKindNotAText) {
  struct Case {
    const char* name;
    Error error;
    bool cancel;
  } cases[] = {
      {"a cancel", Error::cancelled("설치가 취소되었습니다."), true},
      {"a cancel with another text", Error::cancelled("창을 닫았습니다"), true},
      {"a failure with the cancel's text", Error("설치가 취소되었습니다."), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error.isCancel(), c.cancel);
    const Result<int> value = c.error;
    EXPECT_EQ(value.error().isCancel(), c.cancel);
    const Result<void> done = c.error;
    EXPECT_EQ(done.error().isCancel(), c.cancel);
  }
  EXPECT_EQ(Error::cancelled("창을 닫았습니다").text(), "창을 닫았습니다");
}

}  // namespace
}  // namespace tavoro
