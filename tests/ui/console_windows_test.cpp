#include "ui/console.h"

#include <gtest/gtest.h>

#include "base/win32.h"

namespace tavoro {
namespace {

// Puts `replacement` in place of a standard handle for one test and the old one back afterwards.
class ScopedStdHandle {
 public:
  ScopedStdHandle(DWORD which, HANDLE replacement) : which_(which), old_(GetStdHandle(which)) {
    SetStdHandle(which, replacement);
  }
  ~ScopedStdHandle() { SetStdHandle(which_, old_); }
  ScopedStdHandle(const ScopedStdHandle&) = delete;
  ScopedStdHandle& operator=(const ScopedStdHandle&) = delete;

 private:
  DWORD which_;
  HANDLE old_;
};

struct Pipe {
  UniqueHandle read, write;
  Pipe() {
    HANDLE r = nullptr, w = nullptr;
    EXPECT_TRUE(CreatePipe(&r, &w, nullptr, 0));
    read.reset(r);
    write.reset(w);
  }
};

void writeAll(HANDLE h, std::string_view bytes) {
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
  ASSERT_EQ(n, bytes.size());
}

TEST(ConsoleWindows, AnswersPipedInOneGoAllArriveLineByLine) {
  Pipe in;
  ScopedStdHandle swap(STD_INPUT_HANDLE, in.read.get());
  writeAll(in.write.get(), "2\r\n홍길동\n\nC:\\게임\\마크");
  in.write.reset();  // end of input after the last, unterminated line
  EXPECT_EQ(readStdinLine(), "2");
  EXPECT_EQ(readStdinLine(), "홍길동");
  EXPECT_EQ(readStdinLine(), "");
  EXPECT_EQ(readStdinLine(), "C:\\게임\\마크");
  EXPECT_EQ(readStdinLine(), "");  // and nothing more after the end
}

TEST(ConsoleWindows, PipesGetTheUtf8BytesAndMissingStreamsDropTheText) {
  Pipe out;
  {
    ScopedStdHandle swap(STD_OUTPUT_HANDLE, out.write.get());
    writeStdout("설치 완료 ✓\n");
  }
  {
    ScopedStdHandle none(STD_ERROR_HANDLE, nullptr);
    writeStderr("goes nowhere");
  }
  out.write.reset();
  std::string got;
  char buf[256];
  DWORD n = 0;
  while (ReadFile(out.read.get(), buf, sizeof buf, &n, nullptr) && n > 0) got.append(buf, n);
  EXPECT_EQ(got, "설치 완료 ✓\n");
}

}  // namespace
}  // namespace tavoro
