#include "install/verify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/paths.h"
#include "install/nbt.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro {
namespace {

const std::string kBody = "mod bytes";

std::string digest(const char* algo, const std::string& body) { return Hash{algo, ""}.sum(body).value(); }

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A jar declaring a Fabric mod id.
std::string jar(const std::string& id) {
  return test::zipArchive({{"fabric.mod.json", R"({"schemaVersion": 1, "id": ")" + id + R"("})"}});
}

class VerifyTest : public testing::Test {
 protected:
  verifyReport verify(const Manifest& m, const std::set<std::string>& written = {}, const SkipMap& skip = {}) {
    return Verify(m, game, "", written, skip);
  }

  test::TempDir tmp;
  std::string game = tmp.at("game");
};

TEST_F(VerifyTest, EachFileCaseGivesItsLineProblemAndCount) {
  enum Disk { absent, body, other, folder };
  struct Case {
    const char* name;
    File f;
    Disk disk;
    bool written, skipped;
    const char* line;  // %s is the entry's path, %d (when present) its destination
    std::optional<problemKind> kind;  // none for no problem
    const char* detail;
    int checked, skippedCount;
  };
  auto file = [](const char* path, const char* policy = "", const char* loader = "") {
    File f;
    f.Path = path;
    f.Overwrite = policy;
    f.Loader = loader;
    return f;
  };
  auto withDigest = [](File f, const char* algo, std::string want) {
    (std::string(algo) == "sha512" ? f.SHA512 : std::string(algo) == "sha1" ? f.SHA1 : f.SHA256) = std::move(want);
    return f;
  };
  auto sized = [](File f, std::int64_t size) {
    f.Size = size;
    return f;
  };
  const File good = withDigest(file("mods/a.jar"), "sha256", digest("sha256", kBody));
  const std::string wrongSize = "크기가 다릅니다 (9 / 기대 4)";
  const Case cases[] = {
      {"digest matches", good, body, false, false, "  ✓ %s", std::nullopt, "", 1, 0},
      {"upper-case sha512", withDigest(file("mods/a.jar"), "sha512", upper(digest("sha512", kBody))), body, false,
       false, "  ✓ %s", std::nullopt, "", 1, 0},
      {"sha1", withDigest(file("config/a.txt"), "sha1", digest("sha1", kBody)), body, false, false, "  ✓ %s",
       std::nullopt, "", 1, 0},
      {"no digest", file("config/a.txt"), other, false, false, "  ✓ %s", std::nullopt, "", 1, 0},
      {"size 0 is unchecked", sized(good, 0), body, false, false, "  ✓ %s", std::nullopt, "", 1, 0},
      {"right size", sized(good, 9), body, false, false, "  ✓ %s", std::nullopt, "", 1, 0},
      {"wrong size", sized(good, 4), body, false, false, "  ✗ %s — 크기 9 (기대 4)", problemKind::size,
       wrongSize.c_str(), 1, 0},
      {"missing", good, absent, false, false, "  ✗ %s — 없음 (%d)", problemKind::missing, "파일이 없습니다", 1, 0},
      {"a folder has no digest", good, folder, false, false, "", problemKind::hash, "내용이 다릅니다", 1, 0},
      {"once is presence only", withDigest(file("mods/a.jar", "once"), "sha256", "00"), other, false, false,
       "  ✓ %s — 있음", std::nullopt, "", 1, 0},
      {"never is presence only", sized(file("mods/a.jar", "never"), 1), other, false, false, "  ✓ %s — 있음",
       std::nullopt, "", 1, 0},
      {"never missing", file("mods/a.jar", "never"), absent, false, false, "  ✗ %s — 없음 (%d)", problemKind::missing,
       "파일이 없습니다", 1, 0},
      {"policy compared exactly", withDigest(file("mods/a.jar", "Once"), "sha256", "00"), body, false, false, "",
       problemKind::hash, "내용이 다릅니다", 1, 0},
      {"optional not chosen", withDigest(file("mods/o.jar", "optional"), "sha256", "00"), absent, false, false,
       "  - %s — 대상 아님 (선택 모드, 이번에 내려받지 않음)", std::nullopt, "", 0, 1},
      {"optional from an earlier run", withDigest(file("mods/o.jar", "optional"), "sha256", "00"), body, false, false,
       "", problemKind::hash, "내용이 다릅니다", 1, 0},
      {"optional written and gone", withDigest(file("mods/o.jar", "optional"), "sha256", "00"), absent, true, false,
       "  ✗ %s — 없음 (%d)", problemKind::missing, "파일이 없습니다", 1, 0},
      {"skipped even when missing", good, absent, false, true, "  - %s — 대상 아님 (런처가 관리함)", std::nullopt, "",
       0, 1},
      {"other loader in mods", file("mods/f.jar", "", "forge"), body, false, false, "  ✗ %s — 다른 로더용 파일",
       problemKind::loader, "다른 로더(forge)용 파일이 들어 있습니다", 0, 0},
      {"other loader, a folder", file("mods/f.jar", "", "forge"), folder, false, false, "  ✗ %s — 다른 로더용 파일",
       problemKind::loader, "다른 로더(forge)용 파일이 들어 있습니다", 0, 0},
      {"backslash is a mods path", file("mods\\f.jar", "", "forge"), body, false, false, "  ✗ %s — 다른 로더용 파일",
       problemKind::loader, "다른 로더(forge)용 파일이 들어 있습니다", 0, 0},
      // The repair deletes what a loader problem names, so the mods folder itself is never one.
      {"other loader naming the folder", file("mods/", "", "forge"), folder, false, false, "", std::nullopt, "", 0, 0},
      {"other loader absent", file("mods/f.jar", "", "forge"), absent, false, false, "", std::nullopt, "", 0, 0},
      {"other loader outside mods", file("config/f.txt", "", "forge"), body, false, false, "", std::nullopt, "", 0, 0},
      {"capital M is not mods", file("Mods/f.jar", "", "forge"), body, false, false, "", std::nullopt, "", 0, 0},
      {"FABRIC is this loader", withDigest(file("mods/a.jar", "", "FABRIC"), "sha256", digest("sha256", kBody)), body,
       false, false, "  ✓ %s", std::nullopt, "", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string gameDir = dir.at("game");
    Manifest m;
    m.Files = {c.f};
    const std::string dest = fileDest(c.f, gameDir, "").dest;
    if (c.disk == body) dir.write(dest.substr(dir.path().size() + 1), kBody);
    if (c.disk == other) dir.write(dest.substr(dir.path().size() + 1), "something else");
    if (c.disk == folder) std::filesystem::create_directories(fsPath(dest));
    std::set<std::string> written;
    if (c.written) written.insert(c.f.Path);
    SkipMap skip;
    if (c.skipped) skip[c.f.Path] = "런처가 관리함";

    const verifyReport r = Verify(m, gameDir, "", written, skip);
    EXPECT_EQ(r.Checked, c.checked);
    EXPECT_EQ(r.Skipped, c.skippedCount);
    if (!c.kind) {
      EXPECT_TRUE(r.ok());
    } else {
      ASSERT_EQ(r.Problems.size(), 1u);
      const verifyProblem& p = r.Problems[0];
      EXPECT_EQ(p.Kind, *c.kind);
      EXPECT_EQ(p.Path, c.f.Path);
      EXPECT_EQ(p.Detail, c.detail);
      EXPECT_EQ(p.Dest, dest);
      // Repairable problems point into the manifest's own list, so the repair downloads that very entry.
      EXPECT_EQ(p.File, p.Kind == problemKind::loader ? nullptr : &m.Files[0]);
    }
    if (*c.line) {
      std::string want = c.line;
      want.replace(want.find("%s"), 2, c.f.Path);
      if (auto at = want.find("%d"); at != std::string::npos) want.replace(at, 2, dest);
      EXPECT_EQ(r.Lines, std::vector<std::string>{want});
    } else {
      EXPECT_EQ(r.Lines.size(), c.kind ? 1u : 0u);
    }
  }
}

TEST_F(VerifyTest, DigestLineNamesAlgorithmAndBothValues) {
  Manifest m;
  File f;
  f.Path = "config/a.txt";
  f.SHA512 = "ABC";
  m.Files = {f};
  tmp.write("game/config/a.txt", kBody);
  EXPECT_EQ(verify(m).Lines,
            std::vector<std::string>{"  ✗ config/a.txt — sha512 다름 (" + digest("sha512", kBody) + " / 기대 ABC)"});

  f.SHA512.clear();
  f.SHA1 = "00";
  m.Files = {f};
  std::filesystem::create_directories(fsPath(tmp.at("game/config/b")));
  m.Files[0].Path = "config/b";  // a digest that can't be computed shows as empty text
  EXPECT_EQ(verify(m).Lines, std::vector<std::string>{"  ✗ config/b — sha1 다름 ( / 기대 00)"});
}

TEST_F(VerifyTest, ProblemsFollowManifestOrderInTheGivenModsFolder) {
  const std::string mods = tmp.at("instance/mods");
  Manifest m;
  m.Files.resize(4);
  m.Files[0].Path = "mods/missing.jar";
  m.Files[1].Path = "mods/forge.jar";
  m.Files[1].Loader = "forge";
  m.Files[2].Path = "mods/here.jar";
  m.Files[3].Path = "config/gone.txt";
  tmp.write("instance/mods/forge.jar", "x");
  tmp.write("instance/mods/here.jar", "x");

  const verifyReport r = Verify(m, game, mods, {}, {});
  ASSERT_EQ(r.Problems.size(), 3u);
  EXPECT_EQ(r.Problems[0].Dest, joinPath({mods, "missing.jar"}));
  EXPECT_EQ(r.Problems[1].Kind, problemKind::loader);
  EXPECT_EQ(r.Problems[2].Dest, joinPath({game, "config/gone.txt"}));
  EXPECT_EQ(r.Checked, 3);
  EXPECT_EQ(r.Lines.size(), 4u);
  EXPECT_EQ(r.Lines[2], "  ✓ mods/here.jar");
}

// A Forge entry whose destination a Fabric entry shares names the file this install just put there: reporting it
// would make the repair delete it.
TEST_F(VerifyTest, AnotherLoadersEntryAtOurDestinationIsNoProblem) {
  Manifest m;
  m.Files.resize(2);
  m.Files[0].Path = "mods/shared.jar";
  m.Files[1].Path = "mods//./shared.jar";
  m.Files[1].Loader = "forge";
  tmp.write("game/mods/shared.jar", "x");
  const verifyReport r = verify(m);
  EXPECT_TRUE(r.ok()) << r.Lines.at(0);
  EXPECT_EQ(r.Lines, std::vector<std::string>{"  ✓ mods/shared.jar"});
}

TEST_F(VerifyTest, SecondVersionsOfManagedModsOnly) {
  struct Jar {
    const char* name;
    std::string bytes;
  };
  struct Case {
    const char* name;
    std::vector<const char*> managed;  // manifest entries under mods/
    std::vector<Jar> disk;
    std::vector<std::string> lines;  // the duplicate lines, in order
  } cases[] = {
      {"one managed, one not",
       {"a-2.jar"},
       {{"a-1.jar", jar("alpha")}, {"a-2.jar", jar("alpha")}},
       {"  ✗ mods/a-1.jar — 같은 모드 alpha 의 다른 판"}},
      {"both managed", {"a-1.jar", "a-2.jar"}, {{"a-1.jar", jar("alpha")}, {"a-2.jar", jar("alpha")}}, {}},
      {"unmanaged pair", {"b.jar"}, {{"a-1.jar", jar("alpha")}, {"a-2.jar", jar("alpha")}, {"b.jar", jar("b")}}, {}},
      {"unreadable id", {"a-2.jar"}, {{"a-1.jar", "not a zip"}, {"a-2.jar", jar("alpha")}}, {}},
      {"capital extension and id", {"a-2.jar"}, {{"A-OLD.JAR", jar("Alpha")}, {"a-2.jar", jar("alpha")}},
       {"  ✗ mods/A-OLD.JAR — 같은 모드 alpha 의 다른 판"}},
      {"managed name in other case", {"A-2.JAR"}, {{"a-1.jar", jar("alpha")}, {"a-2.jar", jar("alpha")}},
       {"  ✗ mods/a-1.jar — 같은 모드 alpha 의 다른 판"}},
      {"other extensions ignored", {"a-2.jar"}, {{"a-1.jar.disabled", jar("alpha")}, {"a-2.jar", jar("alpha")}}, {}},
      {"by ascending id, names in listing order",
       {"z-9.jar", "a-9.jar"},
       {{"z-2.jar", jar("zeta")}, {"z-1.jar", jar("zeta")}, {"z-9.jar", jar("zeta")}, {"a-1.jar", jar("alpha")},
        {"a-9.jar", jar("alpha")}},
       {"  ✗ mods/a-1.jar — 같은 모드 alpha 의 다른 판", "  ✗ mods/z-1.jar — 같은 모드 zeta 의 다른 판",
        "  ✗ mods/z-2.jar — 같은 모드 zeta 의 다른 판"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    Manifest m;
    for (const char* name : c.managed) {
      File f;
      f.Path = std::string("mods/") + name;
      f.Overwrite = "never";  // presence only: the files on disk are whatever the case needs
      m.Files.push_back(f);
    }
    for (const auto& j : c.disk) dir.write(std::string("game/mods/") + j.name, j.bytes);
    const verifyReport r = Verify(m, dir.at("game"), "", {}, {});

    std::vector<std::string> lines;
    for (const auto& p : r.Problems) {
      if (p.Kind == problemKind::missing) continue;  // a managed name written in another case than on disk
      EXPECT_EQ(p.Kind, problemKind::duplicate);
      EXPECT_EQ(p.Dest, joinPath({dir.at("game/mods"), p.Path.substr(5)}));
      EXPECT_EQ(p.File, nullptr);
      lines.push_back(r.Lines[m.Files.size() + lines.size()]);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(VerifyTest, DuplicateDetailNamesTheMod) {
  Manifest m;
  m.Files.resize(1);
  m.Files[0].Path = "mods/new.jar";
  tmp.write("game/mods/new.jar", jar("sodium"));
  tmp.write("game/mods/old.jar", jar("sodium"));
  const verifyReport r = verify(m);
  ASSERT_EQ(r.Problems.size(), 1u);
  EXPECT_EQ(r.Problems[0].Path, "mods/old.jar");
  EXPECT_EQ(r.Problems[0].Detail, "같은 모드(sodium)의 다른 판이 같이 있습니다");
}

// NBT helpers for servers.dat fixtures.
nbtEntry text(const char* name, std::string value) { return {tagString, name, nbtValue{std::move(value)}}; }
nbtEntry byte(const char* name, std::uint8_t value) { return {tagByte, name, nbtValue{value}}; }
nbtValue server(std::vector<nbtEntry> entries) { return nbtValue{nbtCompound{std::move(entries)}}; }
std::string serversDat(std::vector<nbtValue> servers) {
  nbtCompound root{{{tagList, "servers", nbtValue{nbtList{tagCompound, std::move(servers)}}}}};
  return nbtSerialize(root).value();
}

TEST_F(VerifyTest, ServerEntryAndItsResourcePackStatus) {
  const std::string address = "play.tavoro.example:25565";
  const std::string absent = "  ✗ servers.dat — " + address + " 없음";
  auto listed = [&](const char* status) { return "  ✓ servers.dat — " + address + " 있음 (리소스팩 " + status + ")"; };
  struct Case {
    const char* name;
    std::optional<std::string> file;  // servers.dat bytes; none for no file
    std::string line;
  } cases[] = {
      {"no file", std::nullopt, absent},
      {"not NBT", "garbage", absent},
      {"no servers list", nbtSerialize(nbtCompound{{text("servers", "x")}}).value(), absent},
      {"other server", serversDat({server({text("ip", "other.example")})}), absent},
      {"ip not a String", serversDat({server({byte("ip", 1)})}), absent},
      {"case and blanks differ", serversDat({server({text("ip", "  PLAY.Tavoro.example:25565 ")})}), listed("prompt")},
      {"textures accepted", serversDat({server({text("ip", address), byte("acceptTextures", 1)})}), listed("enabled")},
      {"textures refused", serversDat({server({text("ip", address), byte("acceptTextures", 0)})}), listed("disabled")},
      {"acceptTextures not a Byte", serversDat({server({text("ip", address), text("acceptTextures", "1")})}),
       listed("prompt")},
      {"packStatus wins",
       serversDat({server({text("ip", address), byte("acceptTextures", 0), text("packStatus", "enabled")})}),
       listed("enabled")},
      {"empty packStatus passed over",
       serversDat({server({text("ip", address), text("packStatus", ""), byte("acceptTextures", 2)})}),
       listed("disabled")},
      {"first match decides",
       serversDat({server({text("name", "x")}), server({text("ip", address), byte("acceptTextures", 1)}),
                   server({text("ip", address)})}),
       listed("enabled")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::filesystem::create_directories(fsPath(dir.at("game")));
    if (c.file) dir.write("game/servers.dat", *c.file);
    Manifest m;
    m.Server = ServerEntry{"타보로", address};
    const verifyReport r = Verify(m, dir.at("game"), "", {}, {});
    EXPECT_EQ(r.Lines, std::vector<std::string>{c.line});
    if (c.line == absent) {
      ASSERT_EQ(r.Problems.size(), 1u);
      EXPECT_EQ(r.Problems[0].Kind, problemKind::server);
      EXPECT_EQ(r.Problems[0].Path, "servers.dat");
      EXPECT_EQ(r.Problems[0].Detail, "서버 목록에 타보로 항목이 없습니다");
      EXPECT_EQ(r.Problems[0].Dest, joinPath({dir.at("game"), "servers.dat"}));
    } else {
      EXPECT_TRUE(r.ok());
    }
  }
}

TEST_F(VerifyTest, ServerRecordEdgeCases) {
  Manifest m;
  m.Server = ServerEntry{"", "   "};  // no address: nothing to look for
  EXPECT_TRUE(verify(m).Lines.empty());

  m.Server = ServerEntry{"", "play.example"};
  const verifyReport r = verify(m);
  ASSERT_EQ(r.Problems.size(), 1u);
  EXPECT_EQ(r.Problems[0].Detail, "서버 목록에  항목이 없습니다");
}

TEST_F(VerifyTest, ServerComesAfterFilesAndDuplicates) {
  Manifest m;
  m.Files.resize(2);
  m.Files[0].Path = "mods/a.jar";
  m.Files[1].Path = "config/x.txt";
  m.Server = ServerEntry{"s", "play.example"};
  tmp.write("game/mods/a.jar", jar("alpha"));
  tmp.write("game/mods/b.jar", jar("alpha"));
  std::vector<problemKind> kinds;
  for (const auto& p : verify(m).Problems) kinds.push_back(p.Kind);
  EXPECT_EQ(kinds, (std::vector<problemKind>{problemKind::missing, problemKind::duplicate, problemKind::server}));
}

}  // namespace
}  // namespace tavoro
