#include "install/options_seed.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

constexpr const char* kPlayers = "version:3955\r\nlang:ko_kr\r\nkey_key.inventory:key.keyboard.i\r\nguiScale:3\r\n";

// The player's file is only read; a folder that has its own settings keeps them.
TEST(SeedOptionsFile, CopiesThePlayersSettingsOnlyIntoAFolderWithoutAny) {
  struct Case {
    const char* name;
    bool playerHasOne;
    const char* already;  // the new folder's own options.txt, or nullptr
    bool copied;
  } cases[] = {
      {"fresh folder", true, nullptr, true},
      {"folder with its settings", true, "lang:en_us\n", false},
      {"player without settings", false, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.playerHasOne) dir.write(".minecraft/options.txt", kPlayers);
    if (c.already) dir.write("new/options.txt", c.already);
    const std::string from = dir.at(".minecraft/options.txt"), dest = dir.at("new/options.txt");
    std::vector<std::string> lines;
    auto seeded = seedOptionsFile(from, dest, [&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(seeded) << seeded.error().text();
    EXPECT_EQ(seeded.value(), c.copied);
    if (c.playerHasOne) {
      EXPECT_EQ(test::readFile(from), kPlayers);
    }
    if (c.copied) {
      EXPECT_EQ(test::readFile(dest), kPlayers);
      EXPECT_EQ(lines, std::vector<std::string>{"  설정     options.txt: 플레이어의 설정에서 시작 (" + from + ")"});
    } else {
      EXPECT_EQ(exists(dest), c.already != nullptr);
      if (c.already) {
        EXPECT_EQ(test::readFile(dest), c.already);
      }
      EXPECT_TRUE(lines.empty());
    }
  }
}

}  // namespace
}  // namespace tavoro
