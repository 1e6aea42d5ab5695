/*
 * Checks how Modrinth dependencies become manifest files, by running the resolver against a
 * loopback HTTP server. Small builders assemble the JSON answers, the fixture serves them under a
 * project's path, and the tests compare the resulting path, digests, policy or exact Korean error
 * text. The first tests call ResolveModrinth for one dependency; the later ones call Resolve on a
 * whole manifest, which appends to its file list and reports through a line sink. Routes must be
 * registered before the call that requests them.
 */
#include "remote/modrinth.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/strutil.h"
#include "loopback_server.h"
#include "remote/httpx.h"

namespace tavoro {
namespace {

using test::Reply;
using test::Request;

// The query the installer must send for Minecraft 1.21.1 and Fabric.
constexpr const char* kQuery = "game_versions=%5B%221.21.1%22%5D&loaders=%5B%22fabric%22%5D";

// One file object of a version; `hashes` is the inside of the "hashes" object.
std::string file(const std::string& name, bool primary, const std::string& hashes) {
  // The name goes into the JSON unescaped, so a caller that needs a special character must pass
  // the JSON escape itself. The size is the length of that name, which gives every file a
  // predictable value: "new.jar" is served with size 7.
  return "{\"url\":\"https://cdn.example/" + name + "\",\"filename\":\"" + name + "\",\"primary\":" +
         (primary ? "true" : "false") + ",\"size\":" + std::to_string(name.size()) + ",\"hashes\":{" + hashes + "}}";
}

// The type is free text, so a case can also serve a spelling such as "Release". An empty file list
// gives "files":[], which is still valid JSON.
std::string version(const std::string& number, const std::string& type, const std::string& date,
                    const std::vector<std::string>& files) {
  return "{\"version_number\":\"" + number + "\",\"version_type\":\"" + type + "\",\"date_published\":\"" + date +
         "\",\"files\":[" + join(files, ",") + "]}";
}

std::string list(const std::vector<std::string>& versions) { return "[" + join(versions, ",") + "]"; }

// A fake of the API under "/v2": each project answers only the exact query it was given, anything else is a 400.
class ModrinthTest : public testing::Test {
 protected:
  // The segment must already be percent-escaped, as it is pasted into the route. The default query
  // matches the defaults of resolve(); a test that changes the game version has to pass its own
  // query.
  void project(const std::string& segment, std::string body, int status = 200,
               std::string query = kQuery) {
    // Captures by copy, because the handler runs after this method has returned and its parameters
    // are gone.
    server.route("/v2/project/" + segment + "/version", [=](const Request& r) {
      // A wrong query turns into a failed resolve, so even tests that never look at the query
      // still depend on it being right.
      if (r.query != query) return Reply{400, {}, "unexpected query " + r.query};
      return Reply{status, {}, body};
    });
  }

  Result<File> resolve(const ModrinthDep& dep, const std::string& mc = "1.21.1", const std::string& loader = "fabric") {
    return ResolveModrinth(dep, mc, loader, api);
  }

  test::LoopbackServer server;
  // Must stay declared below the server: members are initialised in declaration order, and this
  // one calls the server.
  std::string api = server.url("/v2");
};

// Rank is compared before date, and the position in the list does not matter. In the first case
// 2.0-beta is from June, yet the releases outrank it; of these, 1.1 from March beats 1.0 from
// January, so new.jar is expected although it is listed last.
TEST_F(ModrinthTest, TakesTheNewestOfTheBestRankAndItsMainFile) {
  // Carries both digests on purpose. Cases using it expect an empty SHA1, which shows that the
  // weaker digest is dropped once a sha512 is present.
  const std::string sha512 = "\"sha512\":\"5125\",\"sha1\":\"1111\"";
  const std::string sha1 = "\"sha1\":\"1111\"";
  struct Case {
    const char* name;
    std::string answer;
    std::string path, sha512, sha1;
  } cases[] = {
      {"a release beats a later beta",
       list({version("2.0-beta", "beta", "2024-06-01T00:00:00Z", {file("beta.jar", true, sha512)}),
             version("1.0", "release", "2024-01-01T00:00:00Z", {file("old.jar", true, sha512)}),
             version("1.1", "release", "2024-03-01T00:00:00Z", {file("new.jar", true, sha512)})}),
       "mods/new.jar", "5125", ""},
      {"a beta beats a later alpha",
       list({version("3a", "alpha", "2024-09-01T00:00:00Z", {file("alpha.jar", true, sha512)}),
             version("2b", "beta", "2024-02-01T00:00:00Z", {file("beta.jar", true, sha512)})}),
       "mods/beta.jar", "5125", ""},
      {"with alphas only the newest alpha",
       list({version("1a", "alpha", "2024-01-01T00:00:00Z", {file("a1.jar", true, sha512)}),
             version("2a", "alpha", "2024-05-01T00:00:00Z", {file("a2.jar", true, sha512)})}),
       "mods/a2.jar", "5125", ""},
      {"rank is case-sensitive: Release counts as another type",
       list({version("9", "Release", "2025-01-01T00:00:00Z", {file("odd.jar", true, sha512)}),
             version("2b", "beta", "2024-02-01T00:00:00Z", {file("beta.jar", true, sha512)})}),
       "mods/beta.jar", "5125", ""},
      {"the primary file, not the first",
       list({version("1", "release", "2024-01-01T00:00:00Z",
                     {file("sources.jar", false, sha512), file("main.jar", true, sha512)})}),
       "mods/main.jar", "5125", ""},
      {"no primary file: the first",
       list({version("1", "release", "2024-01-01T00:00:00Z",
                     {file("first.jar", false, sha512), file("second.jar", false, sha512)})}),
       "mods/first.jar", "5125", ""},
      {"sha1 only", list({version("1", "release", "2024-01-01T00:00:00Z", {file("x.jar", true, sha1)})}),
       "mods/x.jar", "", "1111"},
      {"an empty sha512 falls back to sha1",
       list({version("1", "release", "2024-01-01T00:00:00Z", {file("x.jar", true, "\"sha512\":\"\"," + sha1)})}),
       "mods/x.jar", "", "1111"},
      {"no digest at all", list({version("1", "release", "2024-01-01T00:00:00Z", {file("x.jar", true, "")})}),
       "mods/x.jar", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round registers the same project again, so the table relies on the latest registration
    // being the one that answers.
    project("sodium", c.answer);
    auto f = resolve({"sodium", "", ""});
    ASSERT_TRUE(f) << f.error().text();
    const std::string name = baseName(c.path);
    EXPECT_EQ(f.value().Path, c.path);
    EXPECT_EQ(f.value().URL, "https://cdn.example/" + name);
    // Holds because the builder wrote the name's length as the size.
    EXPECT_EQ(f.value().Size, static_cast<std::int64_t>(name.size()));
    EXPECT_EQ(f.value().SHA512, c.sha512);
    EXPECT_EQ(f.value().SHA1, c.sha1);
    EXPECT_EQ(f.value().SHA256, "");
    EXPECT_EQ(f.value().Overwrite, "always");
    // The joined string is empty only if all three fields are, so one check covers them.
    EXPECT_EQ(f.value().Loader + f.value().ModID + f.value().Key, "");
  }
}

// An empty folder means "mods" and an empty policy means "always"; other values are taken over as
// given, including a nested folder. The space in the file name must survive into the path.
TEST_F(ModrinthTest, FolderAndPolicyComeFromTheDependency) {
  project("pack", list({version("1", "release", "2024-01-01T00:00:00Z", {file("Pack 1.zip", true, "")})}));
  struct Case {
    ModrinthDep dep;
    const char* path;
    const char* policy;
  } cases[] = {
      {{"pack", "", ""}, "mods/Pack 1.zip", "always"},
      {{"pack", "resourcepacks", "once"}, "resourcepacks/Pack 1.zip", "once"},
      {{"pack", "config/sub", "optional"}, "config/sub/Pack 1.zip", "optional"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto f = resolve(c.dep);
    ASSERT_TRUE(f) << f.error().text();
    EXPECT_EQ(f.value().Path, c.path);
    EXPECT_EQ(f.value().Overwrite, c.policy);
  }
}

TEST_F(ModrinthTest, ProjectIsOneEscapedPathSegmentAndFiltersAreEscapedJSON) {
  const std::string answer = list({version("1", "release", "2024-01-01T00:00:00Z", {file("x.jar", true, "")})});
  struct Case {
    const char* project;
    const char* mc;
    const char* segment;
    const char* query;
  } cases[] = {
      {"sodium", "1.21.1", "sodium", kQuery},
      {"AANobbMI", "1.21.1", "AANobbMI", kQuery},
      {"owner/mod", "1.21.1", "owner%2Fmod", kQuery},
      {"..", "1.21.1", "%2E%2E", kQuery},
      {"a b?c#d%", "1.21.1", "a%20b%3Fc%23d%25", kQuery},
      {"x", "1.21\"\\ 1", "x", "game_versions=%5B%221.21%5C%22%5C%5C%201%22%5D&loaders=%5B%22fabric%22%5D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project);
    project(c.segment, answer, 200, c.query);
    // The request log grows over the whole table, so the count is taken before each call. Exactly
    // one more afterwards means the first request was already accepted.
    const std::size_t before = server.requests().size();
    auto f = resolve({c.project, "", ""}, c.mc);
    ASSERT_TRUE(f) << f.error().text();
    ASSERT_EQ(server.requests().size(), before + 1);
    const Request r = server.requests().back();
    EXPECT_EQ(r.path, std::string("/v2/project/") + c.segment + "/version");
    EXPECT_EQ(r.query, c.query);
    EXPECT_EQ(r.headers.at("user-agent"), kUserAgent);
  }
}

TEST_F(ModrinthTest, FailuresNameTheProject) {
  // Shared middle of the messages for unusable answers. It ends in an open parenthesis, so each
  // case adds its detail and the closing one.
  const std::string invalid = " 정보가 올바르지 않습니다. 관리자에게 알려 주세요. (";
  struct Case {
    // Used both as the route and as the project name, so it must be text that percent-escaping
    // leaves unchanged.
    const char* segment;
    std::string body;
    int status;
    std::string error;
    bool prefixOnly = false;  // the cause is the JSON parser's own message
  } cases[] = {
      {"gone", "not here", 404,
       "필수 파일(gone) 정보를 가져오지 못했습니다. 잠시 후 다시 시도해 주세요. (서버에 파일이 없습니다 (HTTP 404))"},
      {"down", "busy", 503, "필수 파일(down) 정보를 가져오지 못했습니다. 잠시 후 다시 시도해 주세요. (서버 오류 (HTTP 503))"},
      {"html", "<html>busy</html>", 200, "필수 파일(html)" + invalid, true},
      {"object", "{\"error\":\"x\"}", 200,
       "필수 파일(object)" + invalid + "top level: expected an array, found an object)"},
      {"typo", "[{\"version_type\":\"release\",\"files\":[{\"size\":\"12\"}]}]", 200,
       "필수 파일(typo)" + invalid + "[0].files[0].size: expected an integer, found a string)"},
      {"none", "[]", 200, "필수 파일(none)의 마크 1.21.1 / fabric 용 버전이 아직 없습니다. 관리자에게 알려 주세요."},
      {"nofiles", list({version("2.0", "release", "2024-01-01T00:00:00Z", {})}), 200,
       "필수 파일(nofiles 2.0)을 받을 수 없습니다. 관리자에게 알려 주세요."},
      {"nul", list({version("1", "release", "2024-01-01T00:00:00Z", {file("options.txt\\u0000", true, "")})}), 200,
       "필수 파일(nul)" + invalid + "filename \"options.txt\\x00\" is not one file name)"},
      {"dot", list({version("1", "release", "2024-01-01T00:00:00Z", {file("core-2.jar.", true, "")})}), 200,
       "필수 파일(dot)" + invalid + "filename \"core-2.jar.\" is not one file name)"},
      {"device", list({version("1", "release", "2024-01-01T00:00:00Z", {file("CON.jar", true, "")})}), 200,
       "필수 파일(device)" + invalid + "filename \"CON.jar\" is not one file name)"},
      {"stream", list({version("1", "release", "2024-01-01T00:00:00Z", {file("a.jar:x", true, "")})}), 200,
       "필수 파일(stream)" + invalid + "filename \"a.jar:x\" is not one file name)"},
      {"climbs", list({version("1", "release", "2024-01-01T00:00:00Z", {file("../options.txt", true, "")})}), 200,
       "필수 파일(climbs)" + invalid + "filename \"../options.txt\" is not one file name)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    project(c.segment, c.body, c.status);
    auto f = resolve({c.segment, "", ""});
    ASSERT_FALSE(f);
    if (c.prefixOnly) EXPECT_TRUE(startsWith(f.error().text(), c.error)) << f.error().text();
    else EXPECT_EQ(f.error().text(), c.error);
  }
}

// The first call gets a 503, the second a 200 whose body is cut after 10 bytes, and the third the
// full answer. A count of 3 therefore proves that both kinds of failure lead to another try.
TEST_F(ModrinthTest, A503AndACutAnswerAreTriedAgain) {
  int calls = 0;
  const std::string body = list({version("1", "release", "2024-01-01T00:00:00Z", {file("a.jar", true, "")})});
  // Captures locals by reference, which works because the requests are made while this test body
  // is still running.
  server.route("/v2/project/a/version", [&](const Request&) {
    Reply r{++calls == 1 ? 503 : 200, {}, body};
    if (calls == 2) r.cutAfter = 10;
    return r;
  });
  auto f = resolve({"a", "", ""});
  ASSERT_TRUE(f) << f.error().text();
  EXPECT_EQ(f.value().Path, "mods/a.jar");
  EXPECT_EQ(calls, 3);
}

TEST_F(ModrinthTest, UnreachableAPIIsAFetchFailure) {
  // Passes its own base address instead of the fixture's. The text is matched only up to the open
  // parenthesis, since the cause after it comes from the failed connection.
  auto f = ResolveModrinth({"sodium", "", ""}, "1.21.1", "fabric",
                           "http://127.0.0.1:" + std::to_string(test::closedPort()));
  ASSERT_FALSE(f);
  EXPECT_TRUE(startsWith(f.error().text(), "필수 파일(sodium) 정보를 가져오지 못했습니다. 잠시 후 다시 시도해 주세요. ("))
      << f.error().text();
}

Manifest manifestWith(std::vector<ModrinthDep> deps) {
  Manifest m;
  m.Minecraft = "1.21.1";
  // The capital F matters: the fake server accepts only "fabric" in the query, so Resolve has to
  // lower the loader name before asking.
  m.Loader = {"Fabric", "0.16.10"};
  File fixed;
  fixed.Path = "mods/fixed.jar";
  // One file listed beforehand lets tests see that resolved files are added behind it, and gives
  // them a path to collide with.
  m.Files = {fixed};
  m.Modrinth = std::move(deps);
  return m;
}

TEST_F(ModrinthTest, ResolveAppendsInOrderAndStopsAtTheFirstError) {
  project("a", list({version("1", "release", "2024-01-01T00:00:00Z", {file("a.jar", true, "")})}));
  project("b", list({version("1", "release", "2024-01-01T00:00:00Z", {file("b.zip", true, "")})}));
  std::vector<std::string> lines;
  const LineSink sink = [&](const std::string& line) { lines.push_back(line); };

  Manifest m = manifestWith({{"a", "", ""}, {"b", "resourcepacks", ""}});
  ASSERT_TRUE(Resolve(m, sink, api));
  ASSERT_EQ(m.Files.size(), 3u);
  EXPECT_EQ(m.Files[0].Path, "mods/fixed.jar");
  EXPECT_EQ(m.Files[1].Path, "mods/a.jar");
  EXPECT_EQ(m.Files[2].Path, "resourcepacks/b.zip");
  EXPECT_EQ(lines, (std::vector<std::string>{"  자동 해석 a -> mods/a.jar", "  자동 해석 b -> resourcepacks/b.zip"}));

  lines.clear();
  // No route exists for "missing", so the server answers 404. The dependency after it would
  // resolve, which makes it visible if the loop went on.
  Manifest broken = manifestWith({{"a", "", ""}, {"missing", "", ""}, {"b", "", ""}});
  auto r = Resolve(broken, sink, api);
  ASSERT_FALSE(r);
  EXPECT_TRUE(startsWith(r.error().text(), "필수 파일(missing) 정보를 가져오지 못했습니다.")) << r.error().text();
  // Files resolved before the failure stay in the manifest: the fixed one and a.jar. A caller must
  // not take a failed Resolve as leaving the list untouched.
  ASSERT_EQ(broken.Files.size(), 2u);
  EXPECT_EQ(broken.Files[1].Path, "mods/a.jar");
  // The address and the technical text reach the log, not the player's text.
  const std::string url = api + "/project/missing/version?" + kQuery;
  EXPECT_EQ(lines, (std::vector<std::string>{"  자동 해석 a -> mods/a.jar",
                                             "  받지 못함 " + url + ": HTTP 404 (" + url + ")"}));
  EXPECT_EQ(r.error().text().find("http"), std::string::npos);
}

// Both files would land at mods/fixed.jar, one listed and one resolved. Resolve reports this as an
// error naming the path, and neither entry silently wins.
TEST_F(ModrinthTest, AResolvedFileWhereAListedOneLandsIsRefused) {
  project("fixed", list({version("1", "release", "2024-01-01T00:00:00Z", {file("fixed.jar", true, "")})}));
  Manifest m = manifestWith({{"fixed", "", ""}});
  auto r = Resolve(
      m, [](const std::string&) {}, api);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().text(),
            "설치 정보가 잘못되었습니다(같은 곳에 놓이는 파일이 둘 있음: mods/fixed.jar). 관리자에게 알려 주세요.");
}

TEST_F(ModrinthTest, FileNameLeadingOutsideItsFolderIsRefused) {
  // The second name passes through two layers of escaping: four backslashes in C++ are two in the
  // JSON and one in the decoded name, giving ..\..\evil.jar.
  for (const char* name : {"../../evil.jar", "..\\\\..\\\\evil.jar", "sub/../../../evil.jar", ".."}) {
    SCOPED_TRACE(name);
    project("evil", list({version("1", "release", "2024-01-01T00:00:00Z", {file(name, true, "")})}));
    Manifest m = manifestWith({{"evil", "", ""}});
    // Drops the listed file so that the final emptiness check proves the refused one was never
    // appended.
    m.Files.clear();
    auto resolved = Resolve(m, [](const std::string&) {}, api);
    ASSERT_FALSE(resolved);
    // Only the ending is compared, because the message quotes the refused name, which differs in
    // each round.
    EXPECT_TRUE(endsWith(resolved.error().text(), "is not one file name)")) << resolved.error().text();
    EXPECT_TRUE(m.Files.empty());
  }
}

}  // namespace
}  // namespace tavoro
