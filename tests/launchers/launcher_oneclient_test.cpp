// OneClient's folder rules, cluster folders, bundle archives and the skip rule: everything that needs no database.

#include "launchers/launcher_oneclient.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro {
namespace {

// The environment goes in as a plain struct, so the rules of all three systems are checked on
// whichever machine runs the test. Several rows also fill in values that belong to another system,
// such as /xdg on Windows, and a rule that read the wrong one would change the expected path.
TEST(OneclientDirs, EachSystemsFolders) {
  const std::string H = joinPath({"/home", "홍길동"});
  struct Case {
    const char* name;
    oneclientEnv env;
    std::string legacy, standard;
  };
  const Case cases[] = {
      {"windows",
       {"windows", H, "/roam", "/local", "/xdg"},
       joinPath({"/local", "Polyfrost", "OneClient", "data"}),
       joinPath({"/roam", "Polyfrost", "OneClient"})},
      {"windows without LOCALAPPDATA",
       {"windows", H, "", "", ""},
       joinPath({H, "AppData", "Local", "Polyfrost", "OneClient", "data"}),
       ""},
      {"windows with nothing known", {"windows", "", "", "", ""}, "", ""},
      {"darwin",
       {"darwin", H, "/roam", "/local", "/xdg"},
       joinPath({H, "Library", "Application Support", "org.Polyfrost.OneClient"}),
       joinPath({H, "Library", "Application Support", "Polyfrost", "OneClient"})},
      {"darwin without home", {"darwin", "", "/roam", "", "/xdg"}, "", ""},
      {"linux with XDG_DATA_HOME",
       {"linux", H, "", "", "/xdg"},
       joinPath({"/xdg", "oneclient"}),
       joinPath({"/xdg", "Polyfrost", "OneClient"})},
      {"linux from home",
       {"linux", H, "", "", ""},
       joinPath({H, ".local", "share", "oneclient"}),
       joinPath({H, ".local", "share", "Polyfrost", "OneClient"})},
      {"linux with nothing known", {"linux", "", "/roam", "/local", ""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first member of the pair is the legacy folder and the second the standard one. Both are
    // strings, so swapping them would still compile and show up only in these comparisons.
    const auto [legacy, standard] = oneclientDirs(c.env);
    EXPECT_EQ(legacy, c.legacy);
    EXPECT_EQ(standard, c.standard);
  }
}

class OneclientFolders : public ::testing::Test {
 protected:
  // Home and the XDG folder stay empty, so both results can come only from the two folders inside
  // the temporary directory.
  oneclientEnv env() const { return {"windows", "", dir.at("roam"), dir.at("local"), ""}; }
  std::string legacy() const { return dir.at("local/Polyfrost/OneClient/data"); }
  std::string standard() const { return dir.at("roam/Polyfrost/OneClient"); }
  test::TempDir dir;
};

// The steps build on one another and must keep their order: nothing exists, then a legacy folder
// without settings, then the standard folder, then settings.json in the legacy one. The standard
// folder is accepted without a settings.json, the legacy folder is not.
TEST_F(OneclientFolders, ConfigFolderPrefersLegacyOnlyWithSettings) {
  EXPECT_EQ(oneclientConfigDir(env()), "");
  ASSERT_TRUE(createDirs(legacy()));
  EXPECT_EQ(oneclientConfigDir(env()), "") << "a legacy folder without settings.json is not OneClient's";
  ASSERT_TRUE(createDirs(standard()));
  EXPECT_EQ(oneclientConfigDir(env()), standard());
  dir.write("local/Polyfrost/OneClient/data/settings.json", "{}");
  EXPECT_EQ(oneclientConfigDir(env()), legacy());
}

// A folder as a JSON string's content: Windows paths carry backslashes.
std::string jsonPath(std::string path) {
  // After the insertion the original backslash sits at i + 1, so the search resumes at i + 2;
  // resuming at i + 1 would find it again without end. For C:\a the match is at 2, the text grows
  // by one and the search goes on at the letter a, now at 4.
  for (std::size_t i = path.find('\\'); i != std::string::npos; i = path.find('\\', i + 2)) path.insert(i, 1, '\\');
  return path;
}

TEST_F(OneclientFolders, DataFolderFromSettings) {
  const std::string other = dir.at("elsewhere");
  // An empty file is enough here: the expected result depends on user_data.db being present, not
  // on what it holds.
  dir.write("elsewhere/user_data.db", "");
  ASSERT_TRUE(createDirs(dir.at("empty")));
  struct Case {
    const char* name;
    std::string settings;
    std::string dataDir, args;
  };
  // The first row also covers blanks around the path, which are trimmed, and an unrelated key,
  // which is ignored. The last row shows that members are read one by one: a numeric data_dir
  // falls back to the standard folder while launch_args beside it is still used.
  const Case cases[] = {
      {"data_dir with a database, any key case",
       R"({"Data_Dir": "  )" + jsonPath(other) +
           R"(  ", "global_game_settings": {"Launch_Args": "-Dx=1"}, "theme": 3})",
       other, "-Dx=1"},
      {"data_dir without a database", R"({"data_dir": ")" + jsonPath(dir.at("empty")) + R"("})", standard(), ""},
      {"broken settings", "{not json", standard(), ""},
      {"wrong types keep what fits", R"({"data_dir": 7, "global_game_settings": {"launch_args": "-Dy"}})", standard(),
       "-Dy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("roam/Polyfrost/OneClient/settings.json", c.settings);
    const oneclientData data = oneclientDataDir(standard());
    EXPECT_EQ(data.Dir, c.dataDir);
    EXPECT_EQ(data.LaunchArgs, c.args);
  }
  // Without a folder or settings to read, the folder passed in comes back unchanged.
  EXPECT_EQ(oneclientDataDir(dir.at("missing")).Dir, dir.at("missing"));
}

TEST(OneclientGameDir, MarkersAndGroups) {
  struct Case {
    const char* name;
    std::int64_t kind;
    const char* marker;  // file in the cluster folder, or nullptr
    std::string content;
    const char* game;  // under the data folder
  };
  // The group name becomes a folder name under shared, so after trimming, a name that is empty, a
  // dot name, or one holding a separator or control character leads to .minecraft instead. The NUL
  // row gives its length of 3 explicitly; built from a plain literal the string would stop at the
  // NUL and merely repeat the ".." row. In the first row the kind decides, and the marker's group
  // is not used.
  const Case cases[] = {
      {"kind other than 0", 1, ".shared_group", "pvp", "clusters/c"},
      {"shared group, trimmed", 0, ".shared_group", "  pvp group \n", "shared/pvp group"},
      {"dedicated marker", 0, ".dedicated_directory", "", "clusters/c"},
      {"climbing group", 0, ".shared_group", "..", ".minecraft"},
      {"dot group", 0, ".shared_group", ".", ".minecraft"},
      {"group with a slash", 0, ".shared_group", "a/b", ".minecraft"},
      {"group with a backslash", 0, ".shared_group", "a\\b", ".minecraft"},
      {"climbing group ending in NUL", 0, ".shared_group", std::string("..\0", 3), ".minecraft"},
      {"group with a control character", 0, ".shared_group", "pvp\x01", ".minecraft"},
      {"blank group", 0, ".shared_group", " \n", ".minecraft"},
      {"no marker", 0, nullptr, "", ".minecraft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each row keeps the marker of the row before from deciding the next result.
    test::TempDir data;
    if (c.marker) data.write(std::string("clusters/c/") + c.marker, c.content);
    oneclientCluster cluster;
    cluster.Folder = "c";
    cluster.Kind = c.kind;
    EXPECT_EQ(oneclientGameDir(data.path(), cluster), data.at(c.game));
  }
}

TEST(OneclientModsDir, LaunchArgumentsChooseTheFolder) {
  // These paths are only compared as text; the test creates none of them.
  const std::string data = joinPath({"/d"}), game = joinPath({"/d", "shared", "g"});
  const std::string own = joinPath({game, "mods"}), cluster = joinPath({"/d", "clusters", "c", "mods"});
  struct Case {
    const char* name;
    std::string clusterArgs, globalArgs, mods;
  };
  // What counts is that the property is present: its value x or y does not appear in the expected
  // folder. In the third row the cluster's -Xmx4G replaces the global arguments as a whole, so the
  // property set globally has no effect.
  const Case cases[] = {
      {"cluster sets it", "-Dfabric.modsFolder=x", "", own},
      {"global sets it, cluster has none", "", "-Xmx4G -Dfabric.modsFolder=y", own},
      {"cluster's other arguments win over global", "-Xmx4G", "-Dfabric.modsFolder=y", cluster},
      {"nobody sets it", "", "", cluster},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    oneclientCluster cl;
    cl.Folder = "c";
    cl.LaunchArgs = c.clusterArgs;
    EXPECT_EQ(oneclientModsDir(data, game, c.globalArgs, cl), c.mods);
  }
}

TEST(OneclientLoaders, NamesOfTheTable) {
  EXPECT_EQ(oneclientLoaderName(0), "Fabric 없음");
  EXPECT_EQ(oneclientLoaderName(3), "Quilt");
  EXPECT_EQ(oneclientLoaderName(oneclientLoaderFabric), "Fabric");
  EXPECT_EQ(oneclientLoaderName(5), "Ornithe");
  // Numbers outside the table, above it or negative, give an empty name rather than an error.
  EXPECT_EQ(oneclientLoaderName(9), "");
  EXPECT_EQ(oneclientLoaderName(-1), "");
}

TEST(OneclientMrpack, ReadsTheIndex) {
  test::TempDir dir;
  // The index is the second entry of the archive, so it has to be found by its name. Its keys vary
  // in letter case at both levels, and the second file has no path.
  const std::string good =
      dir.write("good.mrpack", test::zipArchive({{"overrides/config/a.txt", "x"},
                                                 {"modrinth.index.json",
                                                  R"({"NAME": "Essentials", "Enabled": true, "formatVersion": 1,
                             "files": [{"id": "AANobbMI", "enabled": true, "path": "mods/sodium.jar"},
                                       {"Id": "P7dR8mSH", "ENABLED": false}]})"}}));
  const auto index = readMrpackIndex(good);
  ASSERT_TRUE(index) << index.error().text();
  EXPECT_EQ(index.value().Name, "Essentials");
  EXPECT_TRUE(index.value().Enabled);
  // Stops the test on a wrong count, because the lines below index the list without a check of
  // their own.
  ASSERT_EQ(index.value().Files.size(), 2u);
  EXPECT_EQ(index.value().Files[0].ID, "AANobbMI");
  EXPECT_TRUE(index.value().Files[0].Enabled);
  EXPECT_EQ(index.value().Files[1].ID, "P7dR8mSH");
  EXPECT_FALSE(index.value().Files[1].Enabled);
}

TEST(OneclientMrpack, FailuresOfTheArchive) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;  // expected error text, or "" for any
  };
  // An index inside a subfolder does not count, so the first row must report it as absent. Only
  // that row pins the message; the others just have to fail.
  const Case cases[] = {
      {"no index", test::zipArchive({{"mods/a.jar", "x"}, {"sub/modrinth.index.json", "{}"}}),
       "modrinth.index.json 없음"},
      {"broken index", test::zipArchive({{"modrinth.index.json", "{\"files\": ["}}), ""},
      {"index of the wrong type", test::zipArchive({{"modrinth.index.json", R"({"files": "many"})"}}), ""},
      {"not an archive", "PK but not really", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto index = readMrpackIndex(dir.write("b.mrpack", c.bytes));
    ASSERT_FALSE(index);
    if (!c.error.empty()) {
      EXPECT_EQ(index.error().text(), c.error);
    }
  }
  EXPECT_FALSE(readMrpackIndex(dir.at("missing.mrpack")));
}

// The test build's Modrinth domain is 127.0.0.1 (the loopback settings).
TEST(OneclientProjectID, OnlyTheModrinthFileHost) {
  struct Case {
    std::string url, id;
  };
  const Case cases[] = {
      {"http://127.0.0.1:18097/data/AANobbMI/versions/abc/sodium.jar", "AANobbMI"},
      {"https://CDN.127.0.0.1/data/P7dR8mSH/versions/x/fabric-api.jar", "P7dR8mSH"},
      {"http://127.0.0.1/data/AANobbMI", "AANobbMI"},
      {"http://127.0.0.1/files/AANobbMI/versions/abc/sodium.jar", ""},
      {"https://example.com/data/AANobbMI/versions/abc/sodium.jar", ""},
      {"https://example.com/127.0.0.1/data/AANobbMI/versions/abc/sodium.jar", ""},
      {"https://127.0.0.1.example.com/data/AANobbMI/versions/abc/sodium.jar", ""},
      {"https://x127.0.0.1/data/AANobbMI/v/a.jar", ""},
      {"not a url /data/AANobbMI/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(modrinthProjectID(c.url), c.id);
  }
}

TEST(OneclientSkipFiles, OnlyOptionalFabricFilesOfKnownProjects) {
  oneclientCluster c;
  c.Projects = {{"AANobbMI", "OneClient 에 이미 설치된 모드"}, {"P7dR8mSH", "OneClient 기본 꾸러미 Essentials"}};
  // The project ID is placed in the URL, which is the one place in these entries where the skip
  // rule can find it.
  auto file = [](std::string path, std::string project, std::string overwrite, std::string loader = "") {
    File f;
    f.Path = std::move(path);
    f.URL = "http://127.0.0.1:18097/data/" + project + "/versions/v1/x.jar";
    f.Overwrite = std::move(overwrite);
    f.Loader = std::move(loader);
    return f;
  };
  Manifest m;
  // The first two entries are skipped. The others each miss one condition: not optional, "once"
  // instead of optional, meant for another loader, or a project the cluster does not list. The
  // second entry shows that a loader spelled "Fabric" is treated like one left empty.
  m.Files = {file("mods/sodium.jar", "AANobbMI", "optional"),
             file("mods/fabric-api.jar", "P7dR8mSH", "optional", "Fabric"),
             file("mods/required.jar", "AANobbMI", ""),
             file("mods/once.jar", "AANobbMI", "once"),
             file("mods/forge-only.jar", "AANobbMI", "optional", "forge"),
             file("mods/other.jar", "zzzzzzzz", "optional")};
  // The first call returns a function holding the cluster's rule; the second applies it to a
  // manifest and gives the reason for each skipped path.
  const auto skip = oneclientSkipFiles(c)(m);
  // Each reason is the project's text from the cluster with a fixed ending joined straight on, so
  // the texts in Projects must read well in front of it.
  const std::map<std::string, std::string> expected = {
      {"mods/sodium.jar", "OneClient 에 이미 설치된 모드에 같은 모드가 있어 넣지 않음"},
      {"mods/fabric-api.jar", "OneClient 기본 꾸러미 Essentials에 같은 모드가 있어 넣지 않음"}};
  EXPECT_EQ(skip, expected);
}

}  // namespace
}  // namespace tavoro
