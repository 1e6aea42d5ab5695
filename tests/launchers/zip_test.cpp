#include "launchers/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/paths.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro::zip {
namespace {

using test::ZipMember;
using test::ZipOptions;

// Little-endian fields of an archive the test damages on purpose.
std::uint64_t getLE(const std::string& bytes, std::size_t at, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}
void putLE(std::string& bytes, std::size_t at, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// Where the central directory starts, in an archive without comment or ZIP64 records.
std::size_t directoryAt(const std::string& bytes) { return getLE(bytes, bytes.size() - 22 + 16, 4); }

class ZipTest : public testing::Test {
 protected:
  Result<Archive> openBytes(const std::string& bytes) { return Archive::open(tmp.write("a.zip", bytes)); }

  test::TempDir tmp;
};

const std::vector<ZipMember> kMembers = {
    {"fabric.mod.json", R"({"id":"sodium"})", true},
    {"META-INF/", "", false},
    {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n", false},
    {"assets/big.txt", std::string(200000, 'x') + "end", true},
};

TEST_F(ZipTest, ReadsEveryMemberInDirectoryOrder) {
  const struct {
    const char* name;
    ZipOptions options;
  } cases[] = {
      {"plain", {}},
      {"zip64", {true, ""}},
      // A comment that itself holds an end-record signature must not be taken for the record.
      {"comment", {false, std::string("PK\x05\x06", 4) + std::string(30, '\0') + "made by a test"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto archive = openBytes(test::zipArchive(kMembers, c.options));
    ASSERT_TRUE(archive) << archive.error().text();
    const auto& entries = archive.value().entries();
    ASSERT_EQ(entries.size(), kMembers.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(kMembers[i].name);
      EXPECT_EQ(entries[i].name, kMembers[i].name);
      EXPECT_EQ(entries[i].method, kMembers[i].deflated ? 8 : 0);
      EXPECT_EQ(entries[i].size, kMembers[i].content.size());
      auto content = archive.value().read(entries[i], 1 << 20);
      ASSERT_TRUE(content) << content.error().text();
      EXPECT_EQ(content.value(), kMembers[i].content);
    }
  }
}

TEST_F(ZipTest, EmptyArchiveHasNoEntries) {
  auto archive = openBytes(test::zipArchive({}));
  ASSERT_TRUE(archive) << archive.error().text();
  EXPECT_TRUE(archive.value().entries().empty());
}

TEST_F(ZipTest, RefusesWhatHoldsNoConsistentDirectory) {
  const std::string good = test::zipArchive(kMembers);
  const std::size_t cd = directoryAt(good), end = good.size() - 22;
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"no zip at all", [](std::string& b) { b = std::string(5000, 'a'); }},
      {"end record cut off", [](std::string& b) { b.resize(b.size() - 10); }},
      {"bytes missing before the directory", [](std::string& b) { b.erase(100, 300); }},
      {"directory offset beyond the file", [&](std::string& b) { putLE(b, end + 16, 0xfffffff0, 4); }},
      {"directory size beyond the file", [&](std::string& b) { putLE(b, end + 12, b.size(), 4); }},
      {"more entries than the directory holds", [&](std::string& b) { putLE(b, end + 10, 60000, 2); }},
      {"a record without its signature", [&](std::string& b) { b[cd] = 'X'; }},
      {"a name running past the directory", [&](std::string& b) { putLE(b, cd + 28, 0xffff, 2); }},
      {"ZIP64 locator pointing nowhere",
       [](std::string& b) {
         b = test::zipArchive(kMembers, {true, ""});
         putLE(b, b.size() - 22 - 20 + 8, 0x7fffffffffff, 8);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    auto archive = openBytes(bytes);
    EXPECT_FALSE(archive);
  }
  EXPECT_FALSE(Archive::open(tmp.at("missing.zip")));
}

TEST_F(ZipTest, RefusesADirectoryTooLargeToHold) {
  // 80 MiB of (sparse) zeros that the end record claims as its directory: consistent with the file, but not
  // read into memory.
  const std::string path = tmp.write("big.zip", "");
  const std::uint64_t size = 80 << 20;
  std::filesystem::resize_file(fsPath(path), size);
  std::string end = test::zipArchive({});
  putLE(end, 12, size, 4);
  std::ofstream(fsPath(path), std::ios::binary | std::ios::app) << end;
  auto archive = Archive::open(path);
  EXPECT_FALSE(archive);
}

TEST_F(ZipTest, RefusesDamagedMembers) {
  const std::string content = "some text that is long enough to be worth deflating, some text, some text";
  const struct {
    const char* name;
    bool deflated;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"stored byte changed", false, [](std::string& b) { b[30 + 1 + 5] ^= 1; }},
      {"deflated data garbled", true,
       [](std::string& b) {
         for (int i = 0; i < 8; ++i) b[30 + 1 + i] = '\xff';
       }},
      {"deflated data cut short", true, [](std::string& b) { putLE(b, directoryAt(b) + 20, 4, 4); }},
      {"data beyond the file", true, [](std::string& b) { putLE(b, directoryAt(b) + 20, 0x7fffffff, 4); }},
      {"local header offset beyond the file", true, [](std::string& b) { putLE(b, directoryAt(b) + 42, 0xfffff, 4); }},
      {"no local header there", true, [](std::string& b) { b[0] = 'X'; }},
      {"declared size too small", true, [](std::string& b) { putLE(b, directoryAt(b) + 24, 10, 4); }},
      {"declared size too large", true, [](std::string& b) { putLE(b, directoryAt(b) + 24, 500, 4); }},
      {"unknown method", true, [](std::string& b) { putLE(b, directoryAt(b) + 10, 14, 2); }},
      {"encrypted", true, [](std::string& b) { putLE(b, directoryAt(b) + 8, 1, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = test::zipArchive({{"m", content, c.deflated}});
    c.damage(bytes);
    auto archive = openBytes(bytes);
    ASSERT_TRUE(archive) << archive.error().text();
    ASSERT_EQ(archive.value().entries().size(), 1u);
    auto got = archive.value().read(archive.value().entries()[0], 1 << 20);
    EXPECT_FALSE(got) << got.value();
  }
}

TEST_F(ZipTest, InflatesNoMoreThanTheLimit) {
  const std::string huge(16 << 20, '\0');  // deflates to a few KB
  auto archive = openBytes(test::zipArchive({
      {"honest", huge, true},
      {"understated", huge, true, 100},
      {"claims 1 GB", "tiny", true, 1ull << 30},
      {"stored", huge.substr(0, 10000), false},
  }));
  ASSERT_TRUE(archive) << archive.error().text();
  Archive& a = archive.value();
  const auto& e = a.entries();
  ASSERT_EQ(e.size(), 4u);

  EXPECT_FALSE(a.read(e[0], 1 << 20)) << "longer than the limit";
  EXPECT_FALSE(a.read(e[1], 1 << 20)) << "inflates past its declared size";
  EXPECT_FALSE(a.read(e[2], 1 << 20)) << "declared size beyond the limit";
  for (const auto* entry : {&e[0], &e[1], &e[3]}) {
    SCOPED_TRACE(entry->name);
    auto prefix = a.readPrefix(*entry, 4096);
    ASSERT_TRUE(prefix) << prefix.error().text();
    EXPECT_EQ(prefix.value(), std::string(4096, '\0'));
  }
  auto shortOne = a.readPrefix(e[2], 4096);
  ASSERT_TRUE(shortOne) << shortOne.error().text();
  EXPECT_EQ(shortOne.value(), "tiny");
}

}  // namespace
}  // namespace tavoro::zip
