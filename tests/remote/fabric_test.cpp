#include "remote/fabric.h"

#include <gtest/gtest.h>

#include "loopback_server.h"

namespace tavoro {
namespace {

using test::LoopbackServer;

constexpr const char* kPath = "/v2/versions/loader/1.21.1/0.16.10/profile/json";
constexpr const char* kFetchFailed = "게임 실행 환경 정보를 받지 못했습니다. 잠시 후 다시 시도해 주세요. (";
constexpr const char* kInvalid = "게임 실행 환경 정보가 올바르지 않습니다. 관리자에게 알려 주세요. (";

TEST(FabricProfile, ReturnsTheDocumentUnchangedWithItsId) {
  struct Case {
    const char* body;
    const char* id;
  } cases[] = {
      {"{\"id\": \"fabric-loader-0.16.10-1.21.1\",\n \"libraries\": [{\"name\": \"x\"}]}\n",
       "fabric-loader-0.16.10-1.21.1"},
      {R"({"ID":"custom-id","inheritsFrom":"1.21.1"})", "custom-id"},  // member names in any case
      {R"({"inheritsFrom":"1.21.1"})", "fabric-loader-0.16.10-1.21.1"},  // no id: loader version first
      {R"({"id":"","mainClass":"m"})", "fabric-loader-0.16.10-1.21.1"},
      {R"({"id":null})", "fabric-loader-0.16.10-1.21.1"},
  };
  LoopbackServer server;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    server.serve(kPath, c.body);
    auto profile = FabricProfileJSON("1.21.1", "0.16.10", server.url(""));
    ASSERT_TRUE(profile) << profile.error().text();
    EXPECT_EQ(profile.value().json, c.body);
    EXPECT_EQ(profile.value().id, c.id);
  }
  EXPECT_EQ(server.requests().back().path, kPath);
}

TEST(FabricProfile, VersionsAreEscapedAsPathSegments) {
  LoopbackServer server;
  server.serve("/v2/versions/loader/1.21.1/0.16.10%2Bbuild.1/profile/json", R"({"id": "fabric-x"})");
  auto profile = FabricProfileJSON("1.21.1", "0.16.10+build.1", server.url(""));
  ASSERT_TRUE(profile) << profile.error().text();
  EXPECT_EQ(server.requests().back().path, "/v2/versions/loader/1.21.1/0.16.10%2Bbuild.1/profile/json");
}

TEST(FabricProfile, UnknownPairIsAFetchErrorWithAKoreanCauseAndNoAddress) {
  LoopbackServer server;  // answers 404 to every path it wasn't told about
  auto profile = FabricProfileJSON("1.21.1", "9.9.9", server.url(""));
  ASSERT_FALSE(profile);
  EXPECT_EQ(profile.error().text(), std::string(kFetchFailed) + "서버에 파일이 없습니다 (HTTP 404))");
  EXPECT_FALSE(FabricLoaderExists("1.21.1", "9.9.9", server.url("")));
}

TEST(FabricProfile, A503AndACutAnswerAreTriedAgain) {
  LoopbackServer server;
  int calls = 0;
  server.route(kPath, [&](const test::Request&) {
    test::Reply r{++calls == 1 ? 503 : 200, {}, R"({"id":"fabric-loader-0.16.10-1.21.1"})"};
    if (calls == 2) r.cutAfter = 5;
    return r;
  });
  auto profile = FabricProfileJSON("1.21.1", "0.16.10", server.url(""));
  ASSERT_TRUE(profile) << profile.error().text();
  EXPECT_EQ(profile.value().id, "fabric-loader-0.16.10-1.21.1");
  EXPECT_EQ(calls, 3);

  server.serve(kPath, "busy", 503);  // every time
  profile = FabricProfileJSON("1.21.1", "0.16.10", server.url(""));
  ASSERT_FALSE(profile);
  EXPECT_EQ(profile.error().text(), std::string(kFetchFailed) + "서버 오류 (HTTP 503))");
}

TEST(FabricProfile, DocumentsThatAreNoProfileAreInvalid) {
  const char* bodies[] = {
      "<!DOCTYPE html><html><body>Service unavailable</body></html>",
      "[]",
      R"({"id": 17})",
      R"({"id": "../../../evil"})",  // would leave the versions folder
      R"({"id": "a\\b"})",
  };
  LoopbackServer server;
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    server.serve(kPath, body);
    auto profile = FabricProfileJSON("1.21.1", "0.16.10", server.url(""));
    ASSERT_FALSE(profile);
    EXPECT_TRUE(profile.error().text().starts_with(kInvalid)) << profile.error().text();
    EXPECT_TRUE(profile.error().text().ends_with(")"));
  }
}

TEST(FabricProfile, LoaderExistsWhenTheProfileIsValid) {
  LoopbackServer server;
  server.serve(kPath, R"({"id":"fabric-loader-0.16.10-1.21.1"})");
  EXPECT_TRUE(FabricLoaderExists("1.21.1", "0.16.10", server.url("")));
  server.serve(kPath, "not json");
  EXPECT_FALSE(FabricLoaderExists("1.21.1", "0.16.10", server.url("")));
}

}  // namespace
}  // namespace tavoro
