/*
 * Pins the text indentedText writes for JSON values, from member order to broken UTF-8.
 */
#include "base/json_write.h"

#include <gtest/gtest.h>

namespace tavoro::json {
namespace {

TEST(IndentedText, SortsIndentsAndEscapesForHTML) {
  nlohmann::json doc = {{"zeta", 1}, {"Alpha", {{"b", nlohmann::json::array()}, {"a", nlohmann::json::object()}}},
                        {"타보로", "<a & b>\u2028"}, {"alpha", true}};
  // Names sort by their bytes, so "Alpha" comes before "alpha" and the Korean name last.
  EXPECT_EQ(indentedText(doc),
            "{\n"
            "  \"Alpha\": {\n"
            "    \"a\": {},\n"
            "    \"b\": []\n"
            "  },\n"
            "  \"alpha\": true,\n"
            "  \"zeta\": 1,\n"
            "  \"타보로\": \"\\u003ca \\u0026 b\\u003e\\u2028\"\n"
            "}");
  EXPECT_EQ(indentedText(nlohmann::json::object()), "{}");
  // The invalid byte becomes U+FFFD; the library's own dump throws on it by default.
  EXPECT_EQ(indentedText(nlohmann::json("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace tavoro::json
