#include "app/launcher_closed.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavoro {
namespace {

// Answers the launcher question from a list and counts how often it was asked; every other dialog fails the test.
class AnsweringUI : public UI {
 public:
  explicit AnsweringUI(std::deque<bool> answers) : answers_(std::move(answers)) {}
  FolderAnswer AskFolder(const std::string&, const std::string&) override { return unexpected<FolderAnswer>(); }
  Choice Choose(const std::string&, const std::string&, const std::vector<ChoiceItem>&, int) override {
    return unexpected<Choice>();
  }
  bool Confirm(const std::string&, const std::string&) override { return unexpected<bool>(); }
  bool Proceed(const std::string& title, const std::string& message) override {
    EXPECT_EQ(title, "타보로 설치");
    EXPECT_EQ(message,
              "마인크래프트 런처가 켜져 있습니다.\n런처를 닫은 뒤 확인을 눌러 주세요.\n켜 둔 채로 설치하면 런처가 바꾼 "
              "설정을 되돌릴 수 있습니다.");
    ++asked;
    if (answers_.empty()) return false;
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void Error(const std::string&, const std::string&) override { ADD_FAILURE() << "an error box"; }
  void Info(const std::string&, const std::string&) override { ADD_FAILURE() << "an information box"; }
  int asked = 0;

 private:
  template <class T>
  T unexpected() {
    ADD_FAILURE() << "a dialog other than the launcher question";
    return T{};
  }
  std::deque<bool> answers_;
};

TEST(EnsureLauncherClosed, AsksWhileTheLauncherRunsAndStopsOnCancel) {
  struct Case {
    const char* name;
    std::deque<bool> running;  // what each look at the process list finds; the last answer repeats
    bool batch;
    std::deque<bool> answers;  // 확인 is true
    bool cancelled;
    int asked;
    std::vector<std::string> logged;
  } cases[] = {
      {"not running", {false}, false, {}, false, 0, {}},
      {"closed after the first question", {true, false}, false, {true}, false, 1,
       {"마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다", "마인크래프트 런처가 닫혔습니다"}},
      {"still running after 확인: asked again", {true, true, false}, false, {true, true}, false, 2,
       {"마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다", "마인크래프트 런처가 닫혔습니다"}},
      {"취소", {true}, false, {false}, true, 1, {"마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다"}},
      {"취소 the second time", {true, true}, false, {true, false}, true, 2,
       {"마인크래프트 런처가 켜져 있어 닫아 달라고 묻습니다"}},
      {"batch goes on", {true}, true, {}, false, 0,
       {"  경고     마인크래프트 런처가 켜져 있습니다: 런처가 바꾼 설정을 되돌릴 수 있습니다"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringUI ui(c.answers);
    std::vector<std::string> lines;
    logger lg = logger::open({}, [&lines](const std::string& line) { lines.push_back(line); });
    std::deque<bool> looks = c.running;
    const auto running = [&looks] {
      const bool now = looks.front();
      if (looks.size() > 1) looks.pop_front();
      return now;
    };
    const Result<void> closed = ensureLauncherClosed(running, c.batch, ui, lg);
    ASSERT_EQ(!closed, c.cancelled);
    if (!closed) {
      EXPECT_TRUE(closed.error().isCancel());
    }
    EXPECT_EQ(ui.asked, c.asked);
    EXPECT_EQ(lines, c.logged);
  }
}

}  // namespace
}  // namespace tavoro
