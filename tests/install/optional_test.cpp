#include "install/optional.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/temp_names.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

using Files = std::map<std::string, std::string>;
using test::readFile;
using test::TempDir;

TEST(OptionalRecord, SavesSortedIndentedEscapedTextAndReadsItBack) {
  TempDir tmp;
  optionalState state{joinPath({tmp.path(), "game", "config", "tavoro-optional.json"}),
                      {{"zeta", "z-1.jar"}, {"a<&>", "a-1.jar"}, {"마크", "m-1.jar"}, {"B", "b-1.jar"}}, true};
  ASSERT_TRUE(state.save());
  EXPECT_FALSE(state.dirty);
  EXPECT_EQ(readFile(state.path),
            "{\n"
            "  \"B\": \"b-1.jar\",\n"
            "  \"a\\u003c\\u0026\\u003e\": \"a-1.jar\",\n"
            "  \"zeta\": \"z-1.jar\",\n"
            "  \"마크\": \"m-1.jar\"\n"
            "}");
  EXPECT_EQ(readOptionalFile(state.path), state.files);
  EXPECT_FALSE(test::pathExists(runTempPath(state.path, ".tmp")));
}

TEST(OptionalRecord, SavesOnlyWhenTheMapChanged) {
  TempDir tmp;
  optionalState state{tmp.at("rec.json"), {{"k", "k-1.jar"}}, false};
  state.mark("k", "k-1.jar");
  EXPECT_FALSE(state.dirty);
  ASSERT_TRUE(state.save());
  EXPECT_FALSE(test::pathExists(state.path));

  state.mark("k", "k-2.jar");
  EXPECT_TRUE(state.dirty);
  EXPECT_EQ(state.delivered("k"), "k-2.jar");
  EXPECT_EQ(state.delivered("other"), "");
}

TEST(OptionalRecord, DeliveredNamesCompareAsDestinations) {
  const optionalState state{"rec.json", {{"k", "Foo-1.2.jar"}}, false};
  EXPECT_TRUE(state.isDelivered("k", "Foo-1.2.jar"));
  EXPECT_FALSE(state.isDelivered("k", "Foo-1.3.jar"));
  EXPECT_FALSE(state.isDelivered("other", "Foo-1.2.jar"));
  EXPECT_TRUE(state.isDelivered("k", "foo-1.2.JAR"));  // the same file on Windows, so on every build
  EXPECT_TRUE(state.isDelivered("k", "Foo-1.2.jar."));
}

// A save that can't complete keeps the record already on disk: losing it would bring back deleted mods.
TEST(OptionalRecord, FailedSaveKeepsTheOldRecordAndStaysDirty) {
  TempDir tmp;
  const std::string record = tmp.write("rec.json", "{\"k\": \"k-1.jar\"}");
  std::filesystem::create_directories(fsPath(runTempPath(record, ".tmp")));  // the temporary name is taken
  optionalState state{record, {{"k", "k-2.jar"}}, true};
  EXPECT_FALSE(state.save());
  EXPECT_TRUE(state.dirty);
  EXPECT_EQ(readFile(record), "{\"k\": \"k-1.jar\"}");
}

TEST(OptionalRecord, DamagedFilesGiveEmptyOrPartialMaps) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    Files want;
  } cases[] = {
      {"missing", std::nullopt, {}},
      {"empty file", "", {}},
      {"null", "null", {}},
      {"array", "[\"a.jar\"]", {}},
      {"text", "\"a.jar\"", {}},
      {"truncated", "{\"a\": \"a-1.jar\", \"b\"", {}},
      {"members of other types", "{\"a\": \"a-1.jar\", \"n\": 5, \"z\": null, \"o\": {}, \"l\": [\"x\"]}",
       {{"a", "a-1.jar"}}},
      {"names kept exactly", "{\"Key\": \"K.jar\", \"key\": \"k.jar\"}", {{"Key", "K.jar"}, {"key", "k.jar"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string path = c.content ? tmp.write("rec.json", *c.content) : tmp.at("rec.json");
    EXPECT_EQ(readOptionalFile(path), c.want);
  }
}

TEST(OptionalRecord, SharedRecordOnlyForTheGameFoldersOwnMods) {
  TempDir tmp;
  const std::string game = tmp.at("game");
  const std::string shared = joinPath({game, "config", "tavoro-optional.json"});
  EXPECT_EQ(sharedOptionalStatePath(game), shared);
  struct Case {
    std::string mods;
    std::string path;
    bool perFolder;
  } cases[] = {
      {"", shared, false},
      {joinPath({game, "mods"}), shared, false},
      {game + "/./mods/", shared, false},
      {joinPath({game, "Mods"}), joinPath({game, "Mods", ".tavoro-optional.json"}), true},
      {tmp.at("instance/mods"), joinPath({tmp.at("instance/mods"), ".tavoro-optional.json"}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mods);
    const optionalRecordPath where = optionalStatePath(game, c.mods);
    EXPECT_EQ(where.path, c.path);
    EXPECT_EQ(where.perFolder, c.perFolder);
  }
}

TEST(OptionalRecord, NewPerFolderRecordCarriesOverVersionsPresentInTheFolder) {
  TempDir tmp;
  const std::string game = tmp.at("game"), mods = tmp.at("other/mods");
  tmp.write("game/config/tavoro-optional.json",
            "{\"present\": \"a-1.jar\", \"gone\": \"g-1.jar\", \"nested\": \"sub/b-1.jar\", \"blank\": \"\"}");
  tmp.write("other/mods/a-1.jar", "a");
  tmp.write("other/mods/sub/b-1.jar", "b");
  tmp.write("other/mods/g-2.jar", "g");

  optionalState state = loadOptionalState(game, mods);
  EXPECT_EQ(state.path, joinPath({mods, ".tavoro-optional.json"}));
  EXPECT_EQ(state.files, (Files{{"present", "a-1.jar"}}));
  EXPECT_TRUE(state.dirty);

  // Once the folder has its own record, the shared one is no longer consulted.
  tmp.write("other/mods/.tavoro-optional.json", "{\"own\": \"o-1.jar\"}");
  state = loadOptionalState(game, mods);
  EXPECT_EQ(state.files, (Files{{"own", "o-1.jar"}}));
  EXPECT_FALSE(state.dirty);
}

TEST(OptionalRecord, NothingToCarryOverLeavesTheRecordClean) {
  TempDir tmp;
  tmp.write("game/config/tavoro-optional.json", "{\"gone\": \"g-1.jar\"}");
  const optionalState perFolder = loadOptionalState(tmp.at("game"), tmp.at("other/mods"));
  EXPECT_TRUE(perFolder.files.empty());
  EXPECT_FALSE(perFolder.dirty);

  const optionalState shared = loadOptionalState(tmp.at("game"), "");
  EXPECT_EQ(shared.files, (Files{{"gone", "g-1.jar"}}));
  EXPECT_FALSE(shared.dirty);
}

}  // namespace
}  // namespace tavoro
