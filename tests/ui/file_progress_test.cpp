#include "ui/file_progress.h"

#include <gtest/gtest.h>

#include <thread>

#include "temp_dir.h"

namespace tavoro {
namespace {

struct Step {
  int percent;
  std::string sub;
  bool operator==(const Step&) const = default;
};

class recordingProgress : public ProgressUI {
 public:
  bool Done(const std::string&) override { return false; }
  bool Fail(const std::string&) override { return false; }
  void Step(int percent, const std::string& title, const std::string& sub) override {
    EXPECT_EQ(title, kFileStepTitle);
    steps.push_back({percent, sub});
  }
  std::vector<tavoro::Step> steps;
};

TEST(FileProgress, BytesMoveTheBarToEightyThenLinesToNinetyTwo) {
  recordingProgress display;
  logger lg;
  fileStepProgress progress(display, lg, 4);
  const transferWatch watch = progress.watch();
  watch.bytes(0, 4 << 20);
  watch.bytes(1 << 20, 4 << 20);  // too soon after the first: left out
  std::this_thread::sleep_for(kByteStepInterval);
  watch.bytes(3 << 20, 4 << 20);
  const LineSink lines = progress.lines();
  for (const char* line : {"  설치     a", "  최신     b", "  설치     c", "  건너뜀   d (이미 있음)", "  제거     e"})
    lines(line);
  EXPECT_EQ(display.steps, (std::vector<Step>{{30, "받는 중 0.0 MB / 4.0 MB"},
                                              {67, "받는 중 3.0 MB / 4.0 MB"},
                                              {83, "  설치     a"},
                                              {86, "  최신     b"},
                                              {89, "  설치     c"},
                                              {92, "  건너뜀   d (이미 있음)"},
                                              {92, "  제거     e"}}));
}

TEST(FileProgress, MegabytesWithOneDecimal) {
  EXPECT_EQ(receivingText(0, 0), "받는 중 0.0 MB / 0.0 MB");
  EXPECT_EQ(receivingText(1572864, 20971520), "받는 중 1.5 MB / 20.0 MB");
  EXPECT_EQ(receivingText(52428, 1048576000), "받는 중 0.0 MB / 1000.0 MB");
}

}  // namespace
}  // namespace tavoro
