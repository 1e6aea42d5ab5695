#include "pack/key_file.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace tavoro {
namespace {

using test::TempDir;

TEST(KeyFile, CreatesOnlyANewFile) {
  TempDir t;
  const std::string path = t.at("key.pem");
  ASSERT_TRUE(createOwnerOnlyFile(path, "secret"));
  EXPECT_EQ(test::readFile(path), "secret");
  EXPECT_FALSE(createOwnerOnlyFile(path, "another"));
  EXPECT_EQ(test::readFile(path), "secret");
}

TEST(KeyFile, NeverWritesThroughALink) {
  TempDir t;
  const std::string target = t.write("elsewhere.txt", "kept");
  if (!test::makeSymlink(target, t.at("key.pem"))) GTEST_SKIP() << "no symbolic links here";
  EXPECT_FALSE(createOwnerOnlyFile(t.at("key.pem"), "secret"));
  EXPECT_EQ(test::readFile(target), "kept");
}

}  // namespace
}  // namespace tavoro
