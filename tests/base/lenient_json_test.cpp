/*
 * Checks a JSON reader that matches member names whatever their letter case, fills plain C++
 * fields and reports the first problem along with its path. decodeBytes parses the text and hands
 * an ObjectReader to a callback, which asks for the members it wants by name. Decoding goes on
 * after a bad value, so the tests look at the fields as well as the error. The nesting limit is
 * tested on parse alone.
 */
#include "base/lenient_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavoro::json {
namespace {

// The three integer types give the range checks different limits. Starting from zero lets a test
// see that a refused number was not stored.
struct Sample {
  std::uint8_t small = 0;
  std::int32_t mid = 0;
  std::uint64_t big = 0;
  bool on = false;
  std::string name;
  std::vector<std::string> tags;
};

// No call is checked here, because the first error comes back from decodeBytes after the callback
// has run. Absent members are no error, so a test document can hold just the one it is about.
void decodeSample(ObjectReader& r, Sample& s) {
  r.integer("small", s.small);
  r.integer("mid", s.mid);
  r.integer("big", s.big);
  r.flag("on", s.on);
  r.text("name", s.name);
  r.list("tags", s.tags, &ValueReader::text);
}

// The decoding error of `doc`, or "" when it decodes.
std::string errorOf(const char* doc, Sample& s) {
  auto ok = decodeBytes(doc, [&](ObjectReader& r) { decodeSample(r, s); });
  return ok ? "" : ok.error().text();
}

TEST(LenientJSON, IntegersMustFitTheField) {
  // A number out of range is answered with the limits of its field. 1.0 and true are refused for
  // their form, so their messages give no range.
  struct Case {
    const char* doc;
    const char* error;
  } cases[] = {
      {R"({"small": 255, "mid": -2147483648, "big": 18446744073709551615})", ""},
      {R"({"small": 256})", "small: expected an integer from 0 to 255, found the number 256"},
      {R"({"small": -1})", "small: expected an integer from 0 to 255, found the number -1"},
      {R"({"mid": 2147483648})",
       "mid: expected an integer from -2147483648 to 2147483647, found the number 2147483648"},
      {R"({"big": -1})", "big: expected an integer from 0 to 18446744073709551615, found the number -1"},
      {R"({"big": 1.0})", "big: expected an integer, found the number 1.0"},
      {R"({"mid": true})", "mid: expected an integer, found a boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    Sample s;
    EXPECT_EQ(errorOf(c.doc, s), c.error);
  }
  Sample s;
  // The loop compares only errors, so the row of limits is decoded again to see that the values
  // arrive exactly.
  ASSERT_EQ(errorOf(cases[0].doc, s), "");
  EXPECT_EQ(s.small, 255);
  EXPECT_EQ(s.mid, -2147483648);
  EXPECT_EQ(s.big, 18446744073709551615u);
}

// Deeper documents are refused before anything is built: building, copying and writing one recurses per level.
TEST(LenientJSON, NestingIsLimitedBeforeTheDocumentIsBuilt) {
  // nested(2, '[', ']') gives "[[]]", so the count is also the depth.
  auto nested = [](int levels, char open, char close) {
    return std::string(levels, open) + std::string(levels, close);
  };
  // Byte positions count from 1, and the error points at the bracket that goes too deep. In the
  // object case {"a": takes 5 bytes and one level, so the 512th array is level 513, at byte 5 +
  // 512 = 517.
  struct Case {
    const char* what;
    std::string doc;
    std::string error;  // "" when it parses
  } cases[] = {
      {"512 arrays", nested(kMaxDepth, '[', ']'), ""},
      {"513 arrays", nested(kMaxDepth + 1, '[', ']'), "nesting deeper than 512 levels at byte 513"},
      {"objects and arrays count alike", "{\"a\":" + nested(kMaxDepth - 1, '[', ']') + "}", ""},
      {"an object one too deep", "{\"a\":" + nested(kMaxDepth, '[', ']') + "}",
       "nesting deeper than 512 levels at byte 517"},
      {"brackets inside strings don't count", "[\"" + std::string(600, '[') + "\\\"" + std::string(600, '{') + "\"]",
       ""},
      {"the depth check comes before the syntax", std::string(600, '[') + "x",
       "nesting deeper than 512 levels at byte 513"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = parse(c.doc);
    EXPECT_EQ(doc ? "" : doc.error().text(), c.error);
  }
}

TEST(LenientJSON, FlagsAreJSONBooleansOnly) {
  Sample s;
  // "ON" fills the member asked for as "on".
  EXPECT_EQ(errorOf(R"({"ON": true})", s), "");
  EXPECT_TRUE(s.on);
  EXPECT_EQ(errorOf(R"({"on": "true"})", s), "on: expected true or false, found a string");
  EXPECT_EQ(errorOf(R"({"on": 1})", s), "on: expected true or false, found the number 1");
}

TEST(LenientJSON, DecodingGoesOnAfterAnErrorAndKeepsTheFirst) {
  Sample s;
  // small, mid and the tag 2 all have the wrong type, but only the first is reported.
  EXPECT_EQ(errorOf(R"({"small": "7", "mid": 1.5, "name": "ok", "tags": ["a", 2, null, "d"]})", s),
            "small: expected an integer, found a string");
  EXPECT_EQ(s.small, 0);
  EXPECT_EQ(s.mid, 0);
  EXPECT_EQ(s.name, "ok");
  // Elements that give no text stay as empty strings, so later ones keep their index: "d" is still
  // at 3.
  EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "", "", "d"}));
}

struct Entry {
  std::string name;
  std::int32_t rank = 0;
};

TEST(LenientJSON, MapsKeepMemberNamesAsWrittenAndDecodeEachValue) {
  std::map<std::string, Entry> entries;
  std::map<std::string, std::string> labels;
  auto ok = decodeBytes(
      R"({"Entries": {"b": {"NAME": "bee", "rank": 2}, "A": {"name": "ay"}, "c": 7, "d": {"rank": "x"}},
          "labels": {"x": "1", "X": "2"}})",
      [&](ObjectReader& r) {
        r.map("entries", entries, [](ObjectReader& o, Entry& e) {
          o.text("name", e.name);
          o.integer("rank", e.rank);
        });
        r.map("labels", labels, &ValueReader::text);
      });
  ASSERT_FALSE(ok);
  // The path has the document's spelling, "Entries", not the "entries" asked for. The bad rank in
  // d comes after c and goes unreported.
  EXPECT_EQ(ok.error().text(), "Entries.c: expected an object, found the number 7");  // the first bad value
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries["A"].name, "ay");
  EXPECT_EQ(entries["b"].name, "bee");
  EXPECT_EQ(entries["b"].rank, 2);
  EXPECT_EQ(entries["c"].name, "");  // kept, but empty
  EXPECT_EQ(entries["d"].rank, 0);
  EXPECT_EQ(labels, (std::map<std::string, std::string>{{"X", "2"}, {"x", "1"}}));  // names are data: case kept

  // A value of the wrong type still clears the map, so old entries can't pass for decoded ones.
  std::map<std::string, std::string> none{{"stale", "1"}};
  EXPECT_EQ(decodeBytes(R"({"labels": ["x"]})", [&](ObjectReader& r) { r.map("labels", none, &ValueReader::text); })
                .error()
                .text(),
            "labels: expected an object, found an array");
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tavoro::json
