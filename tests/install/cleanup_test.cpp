#include "install/cleanup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "base/paths.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro {
namespace {

using Lines = std::vector<std::string>;
using test::pathExists;
using test::ZipMember;

std::string fabricJar(const std::string& id) {
  return test::zipArchive({{"fabric.mod.json", R"({"id":")" + id + "\"}"}});
}

std::string neoJar(const std::string& toml) {
  return test::zipArchive({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}, {"META-INF/neoforge.mods.toml", toml}});
}

const std::string kNeoToml = "modLoader=\"javafml\"\n[[mods]]\nmodId=\"Lithium\"\nversion=\"1\"\n";

TEST(JarModIDTest, ReadsTheDescriptorThatDecides) {
  const std::string broken = "{\"id\": \"sodium\",";
  const struct {
    const char* name;
    std::vector<ZipMember> members;
    std::string want;
  } cases[] = {
      {"Fabric id in lower case", {{"fabric.mod.json", R"({"schemaVersion":1,"id":"Sodium"})"}}, "sodium"},
      {"Fabric member name in any case", {{"fabric.mod.json", R"({"ID":"iris"})", false}}, "iris"},
      {"only the first JSON value counts", {{"fabric.mod.json", R"({"id":"iris"} trailing text)"}}, "iris"},
      {"NeoForge", {{"META-INF/neoforge.mods.toml", kNeoToml}}, "lithium"},
      {"both: Fabric wins even after NeoForge",
       {{"META-INF/neoforge.mods.toml", kNeoToml}, {"fabric.mod.json", R"({"id":"sodium"})"}},
       "sodium"},
      {"broken Fabric JSON hides a valid NeoForge file",
       {{"META-INF/neoforge.mods.toml", kNeoToml}, {"fabric.mod.json", broken}},
       ""},
      {"Fabric id of the wrong type", {{"fabric.mod.json", R"({"id":7})"}}, ""},
      {"Fabric top level not an object", {{"fabric.mod.json", R"(["id"])"}}, ""},
      {"empty Fabric id ends the walk",
       {{"fabric.mod.json", R"({"id":""})"}, {"META-INF/neoforge.mods.toml", kNeoToml}},
       ""},
      {"Fabric descriptor in a folder is not the descriptor",
       {{"sub/fabric.mod.json", R"({"id":"sodium"})"}, {"META-INF/neoforge.mods.toml", kNeoToml}},
       "lithium"},
      {"Fabric descriptor beyond any real size",
       {{"fabric.mod.json", R"({"id":"sodium","pad":")" + std::string(2 << 20, 'x') + "\"}"}},
       ""},
      {"a dependency's modId first wins",
       {{"META-INF/neoforge.mods.toml", "[[dependencies.mymod]]\n  modId = \"neoforge\"\n[[mods]]\nmodId=\"mymod\"\n"}},
       "neoforge"},
      {"blanks, tabs and line breaks around =", {{"META-INF/neoforge.mods.toml", "modId \t\r\n=\f \"X-Y\""}}, "x-y"},
      {"an empty or unclosed value is no match",
       {{"META-INF/neoforge.mods.toml", "modId=\"\"\nmodId = 'single'\nmodId=\"real\""}},
       "real"},
      {"only the first 4096 bytes are searched",
       {{"META-INF/neoforge.mods.toml", std::string(4090, '#') + "\nmodId=\"late\""}},
       ""},
      {"a later NeoForge descriptor replaces the earlier",
       {{"META-INF/neoforge.mods.toml", kNeoToml}, {"META-INF/neoforge.mods.toml", "modId=\"second\""}},
       "second"},
      {"no descriptor", {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"}}, ""},
  };
  test::TempDir tmp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jarModID(tmp.write("m.jar", test::zipArchive(c.members))), c.want);
  }
  EXPECT_EQ(jarModID(tmp.write("plain.jar", "not a zip")), "");
  EXPECT_EQ(jarModID(tmp.at("missing.jar")), "");
}

// The cleanup takes the copies a launcher switched off ("….jar.disabled"): switched on again, an old version would
// be loaded beside the new one. The check of an install does not: the game loads no such copy.
TEST(ModJarsInTest, TakesSwitchedOffCopiesOnlyWhenAsked) {
  test::TempDir tmp;
  tmp.write("mods/b.jar", fabricJar("beta"));
  tmp.write("mods/A-OLD.JAR", fabricJar("Alpha"));
  tmp.write("mods/c.jar.disabled", fabricJar("gamma"));
  tmp.write("mods/D.JAR.DISABLED", neoJar(kNeoToml));
  tmp.write("mods/e.zip", fabricJar("epsilon"));
  tmp.write("mods/f.jar.disabled.bak", fabricJar("phi"));
  tmp.write("mods/g.jar/fabric.mod.json", R"({"id":"g"})");  // a folder, whatever its name
  tmp.write("mods/broken.jar", "not a zip");
  tmp.write("mods/Ours.jar", fabricJar("ours"));
  using Jars = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* name;
    disabledJars disabled;
    std::set<std::string> passOver;
    Jars want;  // name and id, in ascending name order
  } cases[] = {
      {"what the game loads",
       disabledJars::skipped,
       {},
       {{"A-OLD.JAR", "alpha"}, {"Ours.jar", "ours"}, {"b.jar", "beta"}}},
      {"with switched-off copies",
       disabledJars::included,
       {},
       {{"A-OLD.JAR", "alpha"},
        {"D.JAR.DISABLED", "lithium"},
        {"Ours.jar", "ours"},
        {"b.jar", "beta"},
        {"c.jar.disabled", "gamma"}}},
      {"passed over by lower-case name",
       disabledJars::included,
       {"ours.jar", "c.jar.disabled"},
       {{"A-OLD.JAR", "alpha"}, {"D.JAR.DISABLED", "lithium"}, {"b.jar", "beta"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Jars got;
    for (const auto& jar : modJarsIn(tmp.at("mods"), c.disabled, c.passOver)) got.emplace_back(jar.name, jar.id);
    EXPECT_EQ(got, c.want);
  }
  EXPECT_TRUE(modJarsIn(tmp.at("missing"), disabledJars::included).empty());
}

class CleanupTest : public testing::Test {
 protected:
  int cleanup(const Manifest& m, const std::string& modsDir, const std::string& gameDir) {
    lines.clear();
    return CleanupObsolete(m, gameDir, modsDir, [this](const std::string& line) { lines.push_back(line); });
  }
  Manifest manifestOf(std::vector<std::string> paths) {
    Manifest m;
    for (auto& p : paths) m.Files.emplace_back().Path = p;
    return m;
  }

  test::TempDir tmp;
  Lines lines;
};

TEST_F(CleanupTest, DeletesOtherJarsDeclaringAManagedModsID) {
  const Manifest m = manifestOf({"mods/sodium-0.6.jar", "mods\\lithium-1.jar", "mods/SODIUM-COPY.jar",
                                 "mods/extra/iris.jar", "config/sodium-0.5.jar"});
  for (const std::string mods : {"", "other-mods"}) {
    SCOPED_TRACE("mods folder: " + mods);
    const std::string rel = mods.empty() ? "game/mods/" : mods + "/", dir = tmp.at(rel);
    auto put = [&](const std::string& name, const std::string& bytes) { tmp.write(rel + name, bytes); };
    put("sodium-0.6.jar", fabricJar("sodium"));
    put("lithium-1.jar", neoJar(kNeoToml));
    put("sodium-0.5.jar", fabricJar("sodium"));
    put("sodium-0.4.jar.DISABLED", fabricJar("SODIUM"));
    put("lithium-0.9.jar", fabricJar("lithium"));
    put("sodium-0.5.zip", fabricJar("sodium"));   // not a jar name
    put("sodium-copy.jar", fabricJar("sodium"));  // a managed name in other letter case
    put("myown.jar", fabricJar("myown"));         // an id no managed mod has
    put("broken.jar", "not a zip");
    put("old.jar/fabric.mod.json", R"({"id":"sodium"})");  // a folder, whatever its name
    put("extra/iris.jar", fabricJar("iris"));              // managed, but not directly in the folder
    put("iris-old.jar", fabricJar("iris"));

    EXPECT_EQ(cleanup(m, mods.empty() ? "" : dir, tmp.at("game")), 3);
    EXPECT_EQ(lines,
              (Lines{"  옛 버전 정리: lithium-0.9.jar (lithium)", "  옛 버전 정리: sodium-0.4.jar.DISABLED (sodium)",
                     "  옛 버전 정리: sodium-0.5.jar (sodium)"}));
    for (const char* gone : {"lithium-0.9.jar", "sodium-0.4.jar.DISABLED", "sodium-0.5.jar"})
      EXPECT_FALSE(pathExists(joinPath({dir, gone}))) << gone;
    for (const char* kept : {"sodium-0.6.jar", "lithium-1.jar", "sodium-0.5.zip", "sodium-copy.jar", "myown.jar",
                             "broken.jar", "old.jar", "extra/iris.jar", "iris-old.jar"})
      EXPECT_TRUE(pathExists(joinPath({dir, kept}))) << kept;
  }
}

TEST_F(CleanupTest, NothingWantedMeansNothingDeleted) {
  const struct {
    const char* name;
    std::string managedBytes;
  } cases[] = {
      {"managed mod missing", ""},
      {"managed mod is no archive", "plain text"},
      {"managed mod declares no id", neoJar("[[mods]]\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (!c.managedBytes.empty()) dir.write("game/mods/sodium-0.6.jar", c.managedBytes);
    dir.write("game/mods/sodium-0.5.jar", fabricJar("sodium"));
    EXPECT_EQ(cleanup(manifestOf({"mods/sodium-0.6.jar"}), "", dir.at("game")), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(pathExists(dir.at("game/mods/sodium-0.5.jar")));
  }
}

}  // namespace
}  // namespace tavoro
