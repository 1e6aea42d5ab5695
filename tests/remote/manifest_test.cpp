#include "remote/manifest.h"

#include <gtest/gtest.h>

#include <string>

#include "base/paths.h"
#include "temp_dir.h"

namespace tavoro {
namespace {

const std::string kReadFailed = "설치 정보를 읽지 못했습니다. 관리자에게 알려 주세요. (";

TEST(ParseManifest, MinimalDocumentGetsDefaults) {
  auto m = ParseManifest(R"({"minecraft": "1.21.1", "loader": {"type": "Fabric", "version": "0.16.10"}})");
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(m.value().ProfileName, "Tavoro 1.21.1");
  EXPECT_EQ(m.value().Name, "Tavoro 1.21.1");
  EXPECT_EQ(m.value().Loader.Type, "Fabric");
  EXPECT_EQ(m.value().Loader.Version, "0.16.10");
  EXPECT_TRUE(m.value().Files.empty());
  EXPECT_FALSE(m.value().Server.has_value());
}

TEST(ParseManifest, DecodesEveryFieldWhateverTheLetterCaseOfItsKey) {
  auto m = ParseManifest(R"({
    "VERSION": 3, "Name": "타보로", "PROFILENAME": "Tavoro 서버", "minecraft": "1.21.1", "comment": "ignored",
    "Loader": {"TYPE": "fabric", "Version": "0.16.10", "extra": [1, 2]},
    "files": [{"Path": "mods/a.jar", "URL": "http://h/a.jar", "sha256": "aa", "SHA512": "bb", "Sha1": "cc",
               "size": 9007199254740993, "overwrite": "once", "LOADER": "forge", "modid": "a", "KEY": "a-key",
               "unknown": {"nested": true}}],
    "MODRINTH": [{"project": "sodium", "DIR": "mods/extra", "Overwrite": "optional"}],
    "remove": ["mods/old.jar", "config/old.cfg"],
    "Server": {"NAME": "타보로", "address": "play.example.invalid:25566"}
  })");
  ASSERT_TRUE(m) << m.error().text();
  const Manifest& v = m.value();
  EXPECT_EQ(v.Version, 3);
  EXPECT_EQ(v.Name, "타보로");
  EXPECT_EQ(v.ProfileName, "Tavoro 서버");
  EXPECT_EQ(v.Loader.Type, "fabric");
  ASSERT_EQ(v.Files.size(), 1u);
  const File& f = v.Files[0];
  EXPECT_EQ(f.Path, "mods/a.jar");
  EXPECT_EQ(f.URL, "http://h/a.jar");
  EXPECT_EQ(f.SHA256, "aa");
  EXPECT_EQ(f.SHA512, "bb");
  EXPECT_EQ(f.SHA1, "cc");
  EXPECT_EQ(f.Size, 9007199254740993);  // beyond a double's exact range: read as an integer
  EXPECT_EQ(f.Overwrite, "once");
  EXPECT_EQ(f.Loader, "forge");
  EXPECT_EQ(f.ModID, "a");
  EXPECT_EQ(f.Key, "a-key");
  ASSERT_EQ(v.Modrinth.size(), 1u);
  EXPECT_EQ(v.Modrinth[0].Project, "sodium");
  EXPECT_EQ(v.Modrinth[0].Dir, "mods/extra");
  EXPECT_EQ(v.Modrinth[0].Overwrite, "optional");
  EXPECT_EQ(v.Remove, (std::vector<std::string>{"mods/old.jar", "config/old.cfg"}));
  ASSERT_TRUE(v.Server.has_value());
  EXPECT_EQ(v.Server->Name, "타보로");
  EXPECT_EQ(v.Server->Address, "play.example.invalid:25566");
}

TEST(ParseManifest, NullAndRepeatedKeys) {
  // null is the same as a missing key; of several keys naming one field, the later one wins.
  auto m = ParseManifest(R"({"minecraft": "1.21.1", "loader": {"type": "fabric", "version": "1"}, "version": null,
    "profileName": "first", "PROFILENAME": "second", "name": "x", "NAME": null,
    "files": [{"path": "a.txt", "url": "u", "size": null}], "modrinth": null, "remove": [null], "server": {}})");
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(m.value().ProfileName, "second");
  EXPECT_EQ(m.value().Name, "second");
  EXPECT_EQ(m.value().Files.at(0).Size, 0);
  EXPECT_TRUE(m.value().Modrinth.empty());
  EXPECT_EQ(m.value().Remove, std::vector<std::string>{""});
  EXPECT_TRUE(m.value().Server.has_value());  // an empty object is still a server step
}

TEST(ParseManifest, ValidationErrorsInOrder) {
  struct Case {
    const char* name;
    const char* doc;
    const char* want;
  } cases[] = {
      {"no game version", R"({"loader": {"type": "fabric", "version": "1"}})",
       "설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요."},
      {"null game version", R"({"minecraft": null, "loader": {"type": "fabric", "version": "1"}})",
       "설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요."},
      {"game version before loader type", R"({"loader": {"type": "quilt"}})",
       "설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요."},
      {"other loader", R"({"minecraft": "1.21.1", "loader": {"type": "quilt", "version": "1"}})",
       "설치 정보가 잘못되었습니다(지원하지 않는 방식 \"quilt\"). 관리자에게 알려 주세요."},
      {"no loader", R"({"minecraft": "1.21.1"})",
       "설치 정보가 잘못되었습니다(지원하지 않는 방식 \"\"). 관리자에게 알려 주세요."},
      {"loader type quoted with escapes", R"({"minecraft": "1.21.1", "loader": {"type": "fab\"ric\n"}})",
       "설치 정보가 잘못되었습니다(지원하지 않는 방식 \"fab\\\"ric\\n\"). 관리자에게 알려 주세요."},
      {"loader type before loader version", R"({"minecraft": "1.21.1", "loader": {"type": "forge"}})",
       "설치 정보가 잘못되었습니다(지원하지 않는 방식 \"forge\"). 관리자에게 알려 주세요."},
      {"no loader version", R"({"minecraft": "1.21.1", "loader": {"type": "FABRIC"}})",
       "설치 정보가 잘못되었습니다(실행 환경 버전 없음). 관리자에게 알려 주세요."},
      {"game settings before entries", R"({"loader": {"type": "fabric", "version": "1"}, "files": [{}]})",
       "설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요."},
      {"third entry without path",
       R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [
         {"path": "a", "url": "u"}, {"path": "b", "url": "u"}, {"url": "u"}]})",
       "files[2]: path 와 url 은 필수입니다"},
      {"entry without url", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [
         {"path": "a"}]})",
       "files[0]: path 와 url 은 필수입니다"},
      {"climbing path", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [
         {"path": "mods/../evil.jar", "url": "u"}]})",
       "files[0]: path 에 .. 을 쓸 수 없습니다"},
      {"climbing path with backslashes", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"},
         "files": [{"path": "mods\\..\\evil.jar", "url": "u"}]})",
       "files[0]: path 에 .. 을 쓸 수 없습니다"},
      {"two dots inside a name", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [
         {"path": "mods/a..b.jar", "url": "u"}]})",
       "files[0]: path 에 .. 을 쓸 수 없습니다"},
      {"required fields before dots", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"},
         "files": [{"path": "../x"}]})",
       "files[0]: path 와 url 은 필수입니다"},
      {"each entry checked fully before the next", R"({"minecraft": "1", "loader": {"type": "fabric",
         "version": "1"}, "files": [{"path": "../x", "url": "u"}, {"path": "b"}]})",
       "files[0]: path 에 .. 을 쓸 수 없습니다"},
      {"null entry", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [null]})",
       "files[0]: path 와 url 은 필수입니다"},
      {"modrinth project missing", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"},
         "modrinth": [{"project": "a"}, {"dir": "mods"}]})",
       "modrinth[1]: project 는 필수입니다"},
      {"files before modrinth", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"},
         "modrinth": [{}], "files": [{"url": "u"}]})",
       "files[0]: path 와 url 은 필수입니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = ParseManifest(c.doc);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().text(), c.want);
  }
}

TEST(ParseManifest, WrongTypesAreDecodingErrors) {
  struct Case {
    const char* name;
    const char* doc;
    const char* cause;
  } cases[] = {
      {"size as text", R"({"minecraft": "1", "loader": {"type": "fabric", "version": "1"}, "files": [
         {"path": "a", "url": "u"}, {"path": "b", "url": "u"}, {"path": "c", "url": "u", "size": "12"}]})",
       "files[2].size: expected an integer, found a string"},
      {"fractional size", R"({"files": [{"size": 1.5}]})", "files[0].size: expected an integer, found the number 1.5"},
      {"integer written as a float", R"({"version": 1e3})", "version: expected an integer, found the number 1000.0"},
      {"size beyond 64 bits", R"({"files": [{"size": 18446744073709551615}]})",
       "files[0].size: expected an integer from -9223372036854775808 to 9223372036854775807, found the number "
       "18446744073709551615"},
      {"path spelled as written", R"({"PROFILENAME": 7})", "PROFILENAME: expected a string, found the number 7"},
      {"loader as text", R"({"minecraft": "1", "loader": "fabric"})", "loader: expected an object, found a string"},
      {"files as object", R"({"files": {"path": "a"}})", "files: expected an array, found an object"},
      {"entry as text", R"({"files": ["mods/a.jar"]})", "files[0]: expected an object, found a string"},
      {"remove entry as number", R"({"remove": ["a", 3]})", "remove[1]: expected a string, found the number 3"},
      {"server as list", R"({"server": []})", "server: expected an object, found an array"},
      {"flag for text", R"({"files": [{"overwrite": true}]})", "files[0].overwrite: expected a string, found a boolean"},
      {"first error kept", R"({"minecraft": 1, "files": [{"size": "x"}]})",
       "minecraft: expected a string, found the number 1"},
      {"top level list", R"([{"minecraft": "1"}])", "top level: expected an object, found an array"},
      {"top level null", "null", "top level: expected an object, found null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = ParseManifest(c.doc);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().text(), kReadFailed + c.cause + ")");
  }
}

TEST(ParseManifest, SyntaxErrorsNameTheirPlace) {
  struct Case {
    const char* doc;
    const char* where;
  } cases[] = {
      {"", "parse error at line 1, column 1: "},
      {R"({"minecraft": tru})", "parse error at line 1, column 18: "},
      {"{\n  \"minecraft\": \"1\",\n  \"files\": [,]\n}", "parse error at line 3, column 13: "},
      {R"({"minecraft": "1"} trailing)", "parse error at line 1, column 22: "},
      {"{\"name\": \"\xff\"}", "parse error at line 1, column 11: "},
      {R"({"version": 1e999})", "number overflow parsing '1e999')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    auto m = ParseManifest(c.doc);
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().text().rfind(kReadFailed + c.where, 0), 0u) << m.error().text();
    EXPECT_EQ(m.error().text().back(), ')');
    EXPECT_EQ(m.error().text().find("json.exception"), std::string::npos);
  }
}

// A manifest with the game settings given and `rest` (members after a comma) added.
std::string withGame(const std::string& rest, const std::string& mc = "1.21.1", const std::string& loader = "0.16.10") {
  return R"({"minecraft": ")" + mc + R"(", "loader": {"type": "fabric", "version": ")" + loader + R"("})" +
         (rest.empty() ? "" : ", " + rest) + "}";
}

std::string invalidText(const std::string& what) {
  return "설치 정보가 잘못되었습니다(" + what + "). 관리자에게 알려 주세요.";
}

TEST(ParseManifest, HostileManifestsAreRefused) {
  struct Case {
    const char* name;
    std::string doc;
    std::string want;  // "" when the manifest is accepted
  } cases[] = {
      {"NUL after options.txt", withGame(R"("files": [{"path": "options.txt\u0000", "url": "u"}])"),
       invalidText("files[0].path 에 제어 문자가 있음")},
      {"NUL as the mods folder's file name",
       withGame(R"("files": [{"path": "a", "url": "u"}, {"path": "mods/\u0000", "url": "u"}])"),
       invalidText("files[1].path 에 제어 문자가 있음")},
      {"tab in a path", withGame(R"("files": [{"path": "mods/a\tb.jar", "url": "u"}])"),
       invalidText("files[0].path 에 제어 문자가 있음")},
      {"C1 control in a path", withGame(R"("files": [{"path": "mods/a\u0085.jar", "url": "u"}])"),
       invalidText("files[0].path 에 제어 문자가 있음")},
      {"DEL in a removal entry", withGame(R"("remove": ["mods/old.jar", "mods/\u007f"])"),
       invalidText("remove[1] 에 제어 문자가 있음")},
      {"NUL in the Modrinth dir", withGame(R"("modrinth": [{"project": "p", "dir": "mods\u0000"}])"),
       invalidText("modrinth[0].dir 에 제어 문자가 있음")},
      {"NUL in the profile name", withGame(R"("profileName": "..\u0000")"),
       invalidText("profileName 에 제어 문자가 있음")},
      {"line break in the profile name", withGame(R"("profileName": "a\r\nb")"),
       invalidText("profileName 에 제어 문자가 있음")},
      {"Hangul and blanks are no control characters",
       withGame(R"("profileName": "타보로 서버", "files": [{"path": "config/타보로 설정.json", "url": "u"}])"), ""},
      {"game version with a separator", withGame("", "1.21/../../x"),
       invalidText(R"(쓸 수 없는 게임 버전 "1.21/../../x")")},
      {"game version of dots alone", withGame("", ".."), invalidText(R"(쓸 수 없는 게임 버전 "..")")},
      {"game version with a blank", withGame("", "1.21.1 "), invalidText(R"(쓸 수 없는 게임 버전 "1.21.1 ")")},
      {"loader version with a query", withGame("", "1.21.1", "0.16.10?x=1"),
       invalidText(R"(쓸 수 없는 실행 환경 버전 "0.16.10?x=1")")},
      {"versions of every allowed character", withGame("", "24w14a_pre-1+b.2", "0.16.10+build.1_x-2"), ""},
      {"one destination spelled twice",
       withGame(
           R"("files": [{"path": "mods/a.jar", "url": "u"}, {"path": "b", "url": "u"}, {"path": "mods//./a.jar/", "url": "u"}])"),
       invalidText("같은 곳에 놓이는 파일이 둘 있음: mods//./a.jar/")},
      {"options.txt and /options.txt",
       withGame(R"("files": [{"path": "options.txt", "url": "u"}, {"path": "/options.txt", "url": "u"}])"),
       invalidText("같은 곳에 놓이는 파일이 둘 있음: /options.txt")},
      {"backslash and slash",
       withGame(R"("files": [{"path": "config\\x.json", "url": "u"}, {"path": "config/x.json", "url": "u"}])"),
       invalidText("같은 곳에 놓이는 파일이 둘 있음: config/x.json")},
      {"another loader's entry may share a destination",
       withGame(
           R"("files": [{"path": "mods/a.jar", "url": "u"}, {"path": "mods/a.jar", "url": "u", "loader": "forge"}])"),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = ParseManifest(c.doc);
    EXPECT_EQ(m ? "" : m.error().text(), c.want);
  }
}

// What Windows reads as another name fails on every build, so an operator's check on Linux refuses it too.
TEST(ParseManifest, NamesWindowsReadsDifferentlyAreRefused) {
  auto unsafe = [](const char* field, const char* element) {
    return invalidText(std::string(field) + " 에 Windows 에서 쓸 수 없는 이름 \"" + element + "\"");
  };
  struct Case {
    std::string members;
    std::string want;  // "" when the manifest is accepted
  } cases[] = {
      {R"("files": [{"path": "options.txt.", "url": "u"}])", unsafe("files[0].path", "options.txt.")},
      {R"("files": [{"path": "options.txt ", "url": "u"}])", unsafe("files[0].path", "options.txt ")},
      {R"("files": [{"path": "mods./a.jar", "url": "u"}])", unsafe("files[0].path", "mods.")},
      {R"("files": [{"path": "config /a.json", "url": "u"}])", unsafe("files[0].path", "config ")},
      {R"("files": [{"path": "a", "url": "u"}, {"path": "mods\\CON.jar", "url": "u"}])",
       unsafe("files[1].path", "CON.jar")},
      {R"("files": [{"path": "aux.txt", "url": "u"}])", unsafe("files[0].path", "aux.txt")},
      {R"("files": [{"path": "mods/nul.tar.gz", "url": "u"}])", unsafe("files[0].path", "nul.tar.gz")},
      {R"("files": [{"path": "lpt0/x", "url": "u"}])", unsafe("files[0].path", "lpt0")},
      {R"("files": [{"path": "mods/Com\u00b3.jar", "url": "u"}])", unsafe("files[0].path", "Com\u00b3.jar")},
      {R"("files": [{"path": "options.txt:evil", "url": "u"}])", unsafe("files[0].path", "options.txt:evil")},
      {R"("files": [{"path": "C:x", "url": "u"}])", unsafe("files[0].path", "C:x")},
      {R"("files": [{"path": "mods/a?.jar", "url": "u"}])", unsafe("files[0].path", "a?.jar")},
      {R"("files": [{"path": "mods/<a>|*", "url": "u"}])", unsafe("files[0].path", "<a>|*")},
      {R"("files": [{"path": "mods/a\"b", "url": "u"}])", unsafe("files[0].path", "a\\\"b")},
      {R"("remove": ["mods/old.jar", "mods/core-1.jar."])", unsafe("remove[1]", "core-1.jar.")},
      {R"("remove": ["PRN"])", unsafe("remove[0]", "PRN")},
      {R"("modrinth": [{"project": "p", "dir": "mods/NUL"}])", unsafe("modrinth[0].dir", "NUL")},
      {R"("modrinth": [{"project": "p", "dir": "shaderpacks "}])", unsafe("modrinth[0].dir", "shaderpacks ")},
      // Names that only resemble the rules are left alone.
      {R"("files": [{"path": "./mods/.hidden/CONSOLE.jar", "url": "u"}, {"path": "mods/com10.jar", "url": "u"},
                    {"path": "mods/my nul.jar", "url": "u"}, {"path": "config/.a", "url": "u"}])", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    auto m = ParseManifest(withGame(c.members));
    EXPECT_EQ(m ? "" : m.error().text(), c.want);
  }
}

// Two paths Windows reads as one file are one destination on every build, in every script.
TEST(ParseManifest, OneFileForWindowsIsOneDestination) {
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {
      {"mods/Sodium.jar", "mods/sodium.jar"},
      {"mods/É.jar", "mods/é.jar"},
      {"Mods/x.jar", "mods/x.jar"},
      {"config/Ωμέγα.json", "CONFIG/ΩΜΈΓΑ.JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    auto m = ParseManifest(withGame(std::string(R"("files": [{"path": ")") + c.first +
                                    R"(", "url": "u"}, {"path": ")" + c.second + R"(", "url": "u"}])"));
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().text(), invalidText(std::string("같은 곳에 놓이는 파일이 둘 있음: ") + c.second));
  }
}

// 20,187 nested arrays took the parser's stack before the depth was checked; now the document is broken like one
// that does not parse, on every build's stack.
TEST(ParseManifest, DeepNestingIsABrokenDocument) {
  const std::string deep = withGame(R"("comment": )" + std::string(20187, '[') + std::string(20187, ']'));
  auto m = ParseManifest(deep);
  ASSERT_FALSE(m);
  // Inside the top-level object, the 512th array is the 513th level.
  const std::size_t at = deep.find('[') + 512;
  EXPECT_EQ(m.error().text(), kReadFailed + "nesting deeper than 512 levels at byte " + std::to_string(at) + ")");
}

TEST(ParseManifest, AtMostAHundredThousandFiles) {
  auto files = [](std::size_t n) {
    std::string list;
    for (std::size_t i = 0; i < n; ++i)
      list += (i ? "," : "") + std::string(R"({"path": "f)") + std::to_string(i) + R"(", "url": "u"})";
    return withGame(R"("files": [)" + list + "]");
  };
  auto most = ParseManifest(files(kMaxManifestFiles));
  ASSERT_TRUE(most) << most.error().text();
  EXPECT_EQ(most.value().Files.size(), kMaxManifestFiles);
  auto tooMany = ParseManifest(files(kMaxManifestFiles + 1));
  ASSERT_FALSE(tooMany);
  EXPECT_EQ(tooMany.error().text(), invalidText("파일 100001개, 최대 100000개"));
}

TEST(DestKey, EverySpellingOfOneDestination) {
  struct Case {
    const char* path;
    const char* key;
  } cases[] = {
      {"options.txt", "options.txt"},
      {"./options.txt", "options.txt"},
      {"/options.txt", "options.txt"},
      {"options.txt/", "options.txt"},
      {"\\options.txt", "options.txt"},
      {"config//a/./b.json", "config/a/b.json"},
      {"mods\\sub\\x.jar", "mods/sub/x.jar"},
      {"a/../b", "b"},
      {"../a", "../a"},
      {"", ""},
      // Windows drops an element's trailing dots and blanks and ignores letter case in every script.
      {"options.txt.", "options.txt"},
      {"options.txt ", "options.txt"},
      {"Options.TXT . ", "options.txt"},
      {"mods. /a.jar", "mods/a.jar"},
      {"Mods/타보로.JAR", "mods/타보로.jar"},
      {"mods/É.jar", "mods/é.jar"},
      {"mods/ÀÖØÞ.jar", "mods/àöøþ.jar"},
      {"mods/ПРИВЕТ.jar", "mods/привет.jar"},
      {"mods/ΣΟΦΊΑ.jar", "mods/σοφία.jar"},
      {"mods/ＡＢＣ.jar", "mods/ａｂｃ.jar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(destKey(c.path), c.key);
  }
}

// The key agrees with the file system it stands for: two names with one key are one file there, two keys two.
TEST(DestKey, AgreesWithTheWindowsFileSystem) {
  if (pathSeparator() != '\\') GTEST_SKIP() << "file names ignore letter case only on Windows";
  struct Case {
    const char* written;
    const char* other;
  } cases[] = {
      {"Sodium.jar", "sodium.jar"}, {"É.jar", "é.jar"},   {"ПРИВЕТ.jar", "привет.jar"},
      {"ΣΟΦΊΑ.jar", "σοφία.jar"},   {"a.jar", "a.jar."},  {"b.jar", "b.jar "},
      {"ß.jar", "ss.jar"},          {"c.jar", "d.jar"},   {"Ａ.jar", "ａ.jar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    test::TempDir tmp;
    tmp.write(c.written, "x");
    EXPECT_EQ(exists(joinPath({tmp.path(), c.other})), destKey(c.written) == destKey(c.other));
  }
}

TEST(ManifestFile, HashIsTheStrongestDigestGiven) {
  struct Case {
    const char* sha256;
    const char* sha512;
    const char* sha1;
    const char* algo;
    const char* want;
  } cases[] = {
      {"b2", "c5", "a1", "sha512", "c5"},
      {"b2", "c5", "", "sha512", "c5"},
      {"b2", "", "a1", "sha256", "b2"},
      {"", "", "a1", "sha1", "a1"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.algo);
    File f;
    f.SHA256 = c.sha256;
    f.SHA512 = c.sha512;
    f.SHA1 = c.sha1;
    const Hash h = f.hash();
    EXPECT_EQ(h.Algo, c.algo);
    EXPECT_EQ(h.Want, c.want);
    EXPECT_EQ(h.empty(), *c.want == '\0');
  }
}

TEST(ManifestFile, PolicyIsExactTextWithAlwaysAsDefault) {
  struct Case {
    const char* overwrite;
    updatePolicy want;
  } cases[] = {
      {"", updatePolicy::always},
      {"always", updatePolicy::always},
      {"once", updatePolicy::once},
      {"never", updatePolicy::once},
      {"optional", updatePolicy::optional},
      {"Always", updatePolicy::unknown},  // downloaded on every install, checked in full
      {"Once", updatePolicy::unknown},
      {"optional ", updatePolicy::unknown},
      {"other", updatePolicy::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overwrite);
    File f;
    f.Overwrite = c.overwrite;
    EXPECT_EQ(f.policy(), c.want);
  }
}

TEST(ManifestFile, ForThisLoaderIgnoresLetterCase) {
  struct Case {
    const char* loader;
    bool want;
  } cases[] = {{"", true}, {"fabric", true}, {"FaBrIc", true}, {"forge", false}, {"quilt", false},
               {"fabric ", false}, {"neoforge", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loader);
    File f;
    f.Loader = c.loader;
    EXPECT_EQ(f.forThisLoader(), c.want);
  }
}

TEST(ManifestFile, OptionalKeyIsTheKeyOrTheFileName) {
  struct Case {
    const char* path;
    const char* key;
    const char* want;
  } cases[] = {
      {"mods/foo-1.2.jar", "foo", "foo"},
      {"mods/foo-1.2.jar", "", "foo-1.2.jar"},
      {"mods\\sub\\foo.jar", "", "foo.jar"},  // on every build, not only where a backslash separates
      {"mods/sub\\foo.jar", "", "foo.jar"},
      {"foo.jar", "", "foo.jar"},
      {"config/sub/", "", "sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    File f;
    f.Path = c.path;
    f.Key = c.key;
    EXPECT_EQ(f.optionalKey(), c.want);
  }
}

}  // namespace
}  // namespace tavoro
