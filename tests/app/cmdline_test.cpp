#include "app/cmdline.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

using Outcome = CommandLine::Outcome;
constexpr const char* kDefault = "http://manifest.example:8090/manifest.json";

CommandLine parse(std::vector<std::string> args) { return parseCommandLine(args, "TavoroInstaller", kDefault); }

TEST(CommandLine, AcceptsEveryFormOfTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string manifest;
    bool batch, list;
    std::string preview;
  } cases[] = {
      {{}, kDefault, false, false, ""},
      {{"-batch"}, kDefault, true, false, ""},
      {{"--batch", "--list"}, kDefault, true, true, ""},
      {{"-batch=true", "-list=false"}, kDefault, true, false, ""},
      {{"-batch", "-batch=false"}, kDefault, false, false, ""},
      {{"-manifest", "http://a/m.json"}, "http://a/m.json", false, false, ""},
      {{"--manifest=http://a/m.json?x=1"}, "http://a/m.json?x=1", false, false, ""},
      {{"-manifest="}, "", false, false, ""},
      {{"-preview", "C:\\미리보기", "-batch"}, kDefault, true, false, "C:\\미리보기"},
      // Parsing stops at the first non-option; everything after it is ignored.
      {{"-batch", "extra", "-list", "-bogus"}, kDefault, true, false, ""},
      {{"-", "-batch"}, kDefault, false, false, ""},
      {{"--", "-batch"}, kDefault, false, false, ""},
      // A switch never takes the next argument as its value.
      {{"-batch", "false"}, kDefault, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandLine cl = parse(c.args);
    ASSERT_EQ(cl.outcome, Outcome::Run) << cl.message;
    EXPECT_EQ(cl.options.manifest, c.manifest);
    EXPECT_EQ(cl.options.batch, c.batch);
    EXPECT_EQ(cl.options.list, c.list);
    EXPECT_EQ(cl.options.preview, c.preview);
  }
}

TEST(CommandLine, RefusesBadOptionsWithTheProblemAndTheOptionList) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"-bogus"}, "flag provided but not defined: -bogus"},
      {{"-batch", "--x=1"}, "flag provided but not defined: -x"},
      {{"-batch=yes"}, "invalid boolean value \"yes\" for -batch: parse error"},
      {{"-manifest"}, "flag needs an argument: -manifest"},
      {{"---batch"}, "bad flag syntax: ---batch"},
      {{"-=x"}, "bad flag syntax: -=x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const CommandLine cl = parse(c.args);
    EXPECT_EQ(cl.outcome, Outcome::Invalid);
    EXPECT_EQ(cl.message.rfind(c.problem + "\nUsage of TavoroInstaller:\n", 0), 0u) << cl.message;
  }
}

TEST(CommandLine, HelpListsNamesHelpTextsAndDefaults) {
  for (const char* h : {"-h", "--h", "-help", "--help"}) {
    SCOPED_TRACE(h);
    const CommandLine cl = parse({"-batch", h});
    EXPECT_EQ(cl.outcome, Outcome::Help);
    EXPECT_EQ(cl.message,
              "Usage of TavoroInstaller:\n"
              "  -batch\n    \t확인창 없이 콘솔로 진행 (자동화/테스트용)\n"
              "  -list\n    \t설치 가능한 후보만 보여주고 종료 (문제 확인용)\n"
              "  -manifest string\n    \t매니페스트 URL (default \"http://manifest.example:8090/manifest.json\")\n"
              "  -preview string\n    \t창 미리보기 그림을 저장할 폴더 (개발용)\n");
  }
}

}  // namespace
}  // namespace tavoro
