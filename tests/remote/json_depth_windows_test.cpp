// Deep JSON documents on the stack a Windows program's main thread usually gets: 1 MB.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "base/json_write.h"
#include "base/lenient_json.h"
#include "base/win32.h"
#include "remote/manifest.h"

namespace tavoro {
namespace {

// Runs `work` on a new thread with 1 MB of stack reserved; a stack overflow there ends the whole test program.
void onOneMegabyteStack(std::function<void()> work) {
  auto run = [](LPVOID param) -> DWORD {
    (*static_cast<std::function<void()>*>(param))();
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 1 << 20, run, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

TEST(JSONDepthWindows, DeepDocumentsFitAOneMegabyteStack) {
  std::string refused, written;
  onOneMegabyteStack([&] {
    const std::string deep =
        R"({"minecraft": "1.21.1", "x": )" + std::string(20187, '[') + std::string(20187, ']') + "}";
    if (auto m = ParseManifest(deep); !m) refused = m.error().text();
    // The deepest document any reader accepts, copied and written back as the profile update does.
    auto doc = json::parse(std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']'));
    if (doc) written = json::indentedText(nlohmann::json(doc.value()));
  });
  EXPECT_EQ(refused,
            "설치 정보를 읽지 못했습니다. 관리자에게 알려 주세요. (nesting deeper than 512 levels at byte 541)");
  EXPECT_TRUE(written.starts_with("[\n  [\n    [")) << written.substr(0, 40);
  EXPECT_TRUE(written.ends_with("]\n  ]\n]"))
      << written.substr(written.size() - std::min<std::size_t>(written.size(), 40));
}

}  // namespace
}  // namespace tavoro
