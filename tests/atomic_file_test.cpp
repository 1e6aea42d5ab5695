/*
 * Runs writeFileAtomic on real files: a success leaves just the new bytes in the target, a failed
 * rename leaves what was there intact, and neither leaves the temporary file behind.
 */
#include "atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using test::pathExists;
using test::readFile;

TEST(AtomicFileTest, ReplacesOrCreatesWithoutLeavingTheTemporaryFile) {
  test::TempDir tmp;
  const std::string existing = tmp.write("options.txt", "old text that is longer\n");
  ASSERT_TRUE(writeFileAtomic(existing, "new\n"));
  EXPECT_EQ(readFile(existing), "new\n");
  EXPECT_FALSE(pathExists(existing + ".tavoro.part"));

  // The parent folders don't exist yet, so the write has to make them. The suffix passed below is
  // the one the last check looks for.
  const std::string fresh = tmp.at("made/on the way/servers.dat");
  ASSERT_TRUE(writeFileAtomic(fresh, "bytes", ".tmp"));
  EXPECT_EQ(readFile(fresh), "bytes");
  EXPECT_FALSE(pathExists(fresh + ".tmp"));
}

TEST(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
  test::TempDir tmp;
  const std::string dest = tmp.write("options.txt/inside", "x");  // a non-empty folder where the file should be
  const std::string folder = parentDir(dest);
  auto written = writeFileAtomic(folder, "new\n");
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().text().empty());
  EXPECT_FALSE(pathExists(folder + ".tavoro.part"));
  EXPECT_EQ(readFile(dest), "x");
}

}  // namespace
}  // namespace tavoro
