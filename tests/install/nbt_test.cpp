#include "install/nbt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace tavoro {
namespace {

// Bytes from a readable literal: hex digits (blanks ignored) and 'quoted' ASCII text.
std::string bytes(std::string_view literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size();) {
    if (literal[i] == '\'') {
      const auto end = literal.find('\'', i + 1);
      out.append(literal.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (std::isspace(static_cast<unsigned char>(literal[i]))) {
      ++i;
    } else {
      out.push_back(static_cast<char>(std::stoi(std::string(literal.substr(i, 2)), nullptr, 16)));
      i += 2;
    }
  }
  return out;
}

const std::string kEndOfData = "NBT 자료가 값의 중간에서 끝났습니다";

// One entry of every kind, nested lists and compounds, a name used twice and a String that is not UTF-8.
const std::string kEveryKind = bytes(
    "0a 0000"
    " 01 0001 'b' ff"
    " 02 0001 's' 8000"
    " 03 0001 'i' ffffffff"
    " 04 0001 'l' 7fffffffffffffff"
    " 05 0001 'f' 3fc00000"
    " 06 0001 'd' 7ff8000000000001"
    " 07 0002 'ba' 00000003 01 80 ff"
    " 08 0002 'st' 0003 e9 fe 'A'"
    " 09 0002 'li' 0a 00000002  08 0002 'ip' 0001 'x' 00  00"
    " 0a 0002 'co' 09 0001 'e' 00 00000000  0b 0001 'n' 00000000 00"
    " 0b 0002 'ia' 00000002 80000000 00000001"
    " 0c 0002 'la' 00000001 8000000000000000"
    " 08 0001 'b' 0000"
    " 00");

TEST(NbtTest, EveryKindReadsAndWritesBackByteForByte) {
  auto doc = nbtParse(kEveryKind);
  ASSERT_TRUE(doc) << doc.error().text();
  const nbtCompound& root = doc.value();
  ASSERT_EQ(root.Entries.size(), 13u);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(root.Entries[i].Type, i + 1) << root.Entries[i].Name;
  EXPECT_EQ(*root.get("b")->as<std::uint8_t>(), 255);
  EXPECT_EQ(*root.get("s")->as<std::int16_t>(), -32768);
  EXPECT_EQ(*root.get("i")->as<std::int32_t>(), -1);
  EXPECT_EQ(*root.get("l")->as<std::int64_t>(), INT64_MAX);
  EXPECT_EQ(*root.get("f")->as<float>(), 1.5f);
  EXPECT_TRUE(std::isnan(*root.get("d")->as<double>()));
  EXPECT_EQ(*root.get("ba")->as<std::vector<std::uint8_t>>(), (std::vector<std::uint8_t>{1, 0x80, 0xff}));
  EXPECT_EQ(*root.get("st")->as<std::string>(),
            "\xe9\xfe"
            "A");
  const auto& li = *root.get("li")->as<nbtList>();
  EXPECT_EQ(li.Elem, tagCompound);
  ASSERT_EQ(li.Items.size(), 2u);
  EXPECT_EQ(*li.Items[0].as<nbtCompound>()->get("ip")->as<std::string>(), "x");
  EXPECT_TRUE(li.Items[1].as<nbtCompound>()->Entries.empty());
  const auto& co = *root.get("co")->as<nbtCompound>();
  EXPECT_EQ(co.get("e")->as<nbtList>()->Elem, tagEnd);
  EXPECT_EQ(*root.get("ia")->as<std::vector<std::int32_t>>(), (std::vector<std::int32_t>{INT32_MIN, 1}));
  EXPECT_EQ(*root.get("la")->as<std::vector<std::int64_t>>(), std::vector<std::int64_t>{INT64_MIN});
  EXPECT_EQ(root.Entries[12].Name, "b");  // the duplicate is kept; get gave the first
  EXPECT_EQ(root.get("missing"), nullptr);

  auto written = nbtSerialize(root);
  ASSERT_TRUE(written) << written.error().text();
  EXPECT_EQ(written.value(), kEveryKind);
}

TEST(NbtTest, ReadsWhatTheWriterNormalises) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"root name dropped", bytes("0a 0004 'root' 03 0001 'a' 00000001 00"), bytes("0a 0000 03 0001 'a' 00000001 00")},
      {"negative list count is empty", bytes("0a 0000 09 0001 'a' 03 ffffffff 00"),
       bytes("0a 0000 09 0001 'a' 03 00000000 00")},
      {"empty list of kind 0", bytes("0a 0000 09 0001 'a' 00 00000000 00"),
       bytes("0a 0000 09 0001 'a' 00 00000000 00")},
      {"bytes after the root ignored", bytes("0a 0000 00 'junk'"), bytes("0a 0000 00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = nbtParse(c.in);
    ASSERT_TRUE(doc) << doc.error().text();
    auto written = nbtSerialize(doc.value());
    ASSERT_TRUE(written) << written.error().text();
    EXPECT_EQ(written.value(), c.out);
  }
}

// `levels` lists nested in one another under the root, the innermost empty.
std::string nestedLists(int levels) {
  std::string doc = bytes("0a 0000 09 0001 'a'");
  for (int i = 1; i < levels; ++i) doc += bytes("09 00000001");
  return doc + bytes("03 00000000 00");
}

TEST(NbtTest, RefusesBadDocuments) {
  struct Case {
    const char* what;
    std::string data;
    std::string error;
  } cases[] = {
      {"empty file", "", kEndOfData},
      {"top level not a compound", bytes("08 0000 0000"), "최상위가 묶음이 아닙니다"},
      {"unknown kind in a compound", bytes("0a 0000 0d 0001 'a' 00"), "모르는 항목 종류: 13"},
      {"unknown element kind", bytes("0a 0000 09 0001 'a' 0d 00000001 00 00"), "모르는 항목 종류: 13"},
      {"elements of kind 0", bytes("0a 0000 09 0001 'a' 00 00000001 00"), "모르는 항목 종류: 0"},
      {"compound left open", bytes("0a 0000 01 0001 'a' 01"), kEndOfData},
      {"negative array count", bytes("0a 0000 0b 0001 'a' ffffffff 00"), "항목 개수가 음수입니다: -1"},
      // Counts far beyond the data fail before anything is allocated for them.
      {"huge byte array", bytes("0a 0000 07 0001 'a' 7fffffff 00 00 00"), kEndOfData},
      {"huge long array", bytes("0a 0000 0c 0001 'a' 7fffffff 00 00 00"), kEndOfData},
      {"huge list of compounds", bytes("0a 0000 09 0001 'a' 0a 7fffffff 00 00"), kEndOfData},
      {"string longer than the data", bytes("0a 0000 08 0001 'a' ffff 'abc'"), kEndOfData},
      {"nested too deeply", nestedLists(kNbtMaxDepth + 1), "NBT 묶음이 512단계보다 깊게 겹쳐 있습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = nbtParse(c.data);
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error().text(), c.error);
  }
  EXPECT_TRUE(nbtParse(nestedLists(kNbtMaxDepth)));
}

TEST(NbtTest, EveryTruncationIsAnEndOfDataError) {
  for (std::size_t n = 0; n < kEveryKind.size(); ++n) {
    auto doc = nbtParse(kEveryKind.substr(0, n));
    ASSERT_FALSE(doc) << n << " bytes";
    EXPECT_EQ(doc.error().text(), kEndOfData) << n << " bytes";
  }
}

nbtCompound rootWith(nbtEntry e) { return nbtCompound{{std::move(e)}}; }

TEST(NbtTest, WriterRefusesTreesItCannotEncode) {
  struct Case {
    const char* what;
    nbtCompound root;
    std::string error;
  } cases[] = {
      {"entry kind 13", rootWith({13, "a", {}}), "쓸 수 없는 항목 종류: 13"},
      {"entry kind 0", rootWith({tagEnd, "a", {}}), "쓸 수 없는 항목 종류: 0"},
      {"elements of kind 0", rootWith({tagList, "a", {nbtList{tagEnd, {nbtValue{}}}}}), "쓸 수 없는 항목 종류: 0"},
      {"value of another kind", rootWith({tagString, "a", {std::int32_t{1}}}), "NBT 값이 항목 종류 8에 맞지 않습니다"},
      {"list item of another kind", rootWith({tagList, "a", {nbtList{tagInt, {nbtValue{std::string("x")}}}}}),
       "NBT 값이 항목 종류 3에 맞지 않습니다"},
      {"string too long", rootWith({tagString, "a", {std::string(65536, 'x')}}),
       "NBT 문자열이 너무 깁니다: 65536바이트"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto written = nbtSerialize(c.root);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text(), c.error);
  }
  auto longest = nbtSerialize(rootWith({tagString, "a", {std::string(65535, 'x')}}));
  ASSERT_TRUE(longest);
  EXPECT_EQ(longest.value().size(), 3 + 1 + 2 + 1 + 2 + 65535 + 1u);
}

}  // namespace
}  // namespace tavoro
