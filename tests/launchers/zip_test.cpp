/*
 * Builds small ZIP archives in memory, damages chosen header fields by byte offset, and checks
 * what the reader returns or which refusal it gives. Opening covers the end record and the central
 * directory, while a member's local header, data, size and CRC come into play when that member is
 * read; the two tables of damage are split along this line. The offsets in the lambdas are those
 * of the ZIP format, so they hold only while the generated archives keep the expected layout.
 * Reads take a size limit, which has to hold whatever size an entry declares.
 */
#include "launchers/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/paths.h"
#include "base/strutil.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace tavoro::zip {
namespace {

using test::ZipMember;
using test::ZipOptions;

// Little-endian fields of an archive the test damages on purpose.
std::uint64_t getLE(const std::string& bytes, std::size_t at, int n) {
  std::uint64_t v = 0;
  // The cast through unsigned char prevents sign extension: where char is signed, a byte 0xff
  // would otherwise set all the higher bits too. The bytes 0x34 0x12 with n = 2 give 0x1234.
  for (int i = 0; i < n; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}
// Overwrites n bytes in place, lowest first, and drops any higher bits of v. The length doesn't
// change, so offsets taken earlier stay valid.
void putLE(std::string& bytes, std::size_t at, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}
// Where the central directory starts, in an archive without comment or ZIP64 records.
std::size_t directoryAt(const std::string& bytes) { return getLE(bytes, bytes.size() - 22 + 16, 4); }
// The text of a refusal for a damaged archive, naming what was found wrong.
std::string broken(const std::string& why) { return "ZIP 파일이 손상되었습니다 (" + why + ")"; }
// The error text of a refused open or read, or a marker that no refusal came.
template <typename T>
std::string refusal(const Result<T>& got) {
  // error() is asked only on failure. The marker equals no expected text, so an archive accepted
  // by mistake shows up as an ordinary mismatch.
  return got ? "<accepted>" : got.error().text();
}

class ZipTest : public testing::Test {
 protected:
  Result<Archive> openBytes(const std::string& bytes) { return Archive::open(tmp.write("a.zip", bytes)); }

  test::TempDir tmp;
};

// Mixes deflated and stored data, a folder entry and empty content. The big text closes with
// "end", so a lost tail would show in the comparison.
const std::vector<ZipMember> kMembers = {
    {"fabric.mod.json", R"({"id":"sodium"})", true},
    {"META-INF/", "", false},
    {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n", false},
    {"assets/big.txt", std::string(200000, 'x') + "end", true},
};

TEST_F(ZipTest, ReadsEveryMemberInDirectoryOrder) {
  // The comment in the third case is 4 + 30 + 14 = 48 bytes long. A 22-byte record read from its
  // start would have a comment length of 0 with 26 bytes still following, which is how it can be
  // told from the real one.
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
      // The limit of 1 << 20 is 1048576 bytes, well above the largest member's 200003.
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
  // Without a comment the end record is exactly the last 22 bytes. Within it, +10 holds the entry
  // count, +12 the directory's size and +16 its offset.
  const std::size_t cd = directoryAt(good), end = good.size() - 22;
  // Erasing 300 bytes leaves the recorded directory offset 300 too high, so the directory no
  // longer fits in the file. In a directory record, +28 is the name length.
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    std::string why;
  } cases[] = {
      {"empty file", [](std::string& b) { b.clear(); }, "너무 짧음"},
      {"no zip at all", [](std::string& b) { b = std::string(5000, 'a'); }, "끝 레코드 없음"},
      {"end record cut off", [](std::string& b) { b.resize(b.size() - 10); }, "끝 레코드 없음"},
      {"bytes missing before the directory", [](std::string& b) { b.erase(100, 300); }, "중앙 디렉터리가 파일 밖"},
      {"directory offset beyond the file", [&](std::string& b) { putLE(b, end + 16, 0xfffffff0, 4); },
       "중앙 디렉터리가 파일 밖"},
      {"directory size beyond the file", [&](std::string& b) { putLE(b, end + 12, b.size(), 4); },
       "중앙 디렉터리가 파일 밖"},
      {"more entries than the directory holds", [&](std::string& b) { putLE(b, end + 10, 60000, 2); },
       "중앙 디렉터리가 잘림"},
      {"a record without its signature", [&](std::string& b) { b[cd] = 'X'; }, "중앙 디렉터리 항목"},
      {"a name running past the directory", [&](std::string& b) { putLE(b, cd + 28, 0xffff, 2); },
       "중앙 디렉터리가 잘림"},
      {"ZIP64 locator pointing nowhere",
       [](std::string& b) {
         b = test::zipArchive(kMembers, {true, ""});
         // The 20-byte ZIP64 locator sits right before the end record, and its field at +8 is the
         // offset of the ZIP64 end record.
         putLE(b, b.size() - 22 - 20 + 8, 0x7fffffffffff, 8);
       },
       "ZIP64 끝 레코드 위치"},
      {"ZIP64 locator pointing at other bytes",
       [](std::string& b) {
         b = test::zipArchive(kMembers, {true, ""});
         // Offset 0 lies inside the file but holds the first member's local header, so here the
         // signature check has to refuse, not the range check.
         putLE(b, b.size() - 22 - 20 + 8, 0, 8);
       },
       "ZIP64 끝 레코드 없음"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Damage edits in place, so each case starts from a fresh copy that matches cd and end.
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_EQ(refusal(openBytes(bytes)), broken(c.why));
  }
  const std::string missing = tmp.at("missing.zip");
  // Only the start is compared, because the rest is the system's reason.
  const std::string text = refusal(Archive::open(missing));
  EXPECT_TRUE(startsWith(text, "open " + missing + ": ")) << text;
}

TEST_F(ZipTest, RefusesADirectoryTooLargeToHold) {
  // 80 MiB of (sparse) zeros that the end record claims as its directory: consistent with the file, but not
  // read into memory.
  const std::string path = tmp.write("big.zip", "");
  const std::uint64_t size = 80 << 20;
  std::filesystem::resize_file(fsPath(path), size);
  std::string end = test::zipArchive({});
  // An empty archive is just the end record, so 12 is its directory size field. The offset field
  // stays 0, and the claimed range of 0 to 83886080 ends exactly where the record is appended.
  putLE(end, 12, size, 4);
  // The temporary stream closes at the end of this statement, so the record is in the file before
  // it is opened below.
  std::ofstream(fsPath(path), std::ios::binary | std::ios::app) << end;
  EXPECT_EQ(refusal(Archive::open(path)), broken("중앙 디렉터리가 너무 큼"));
}

TEST_F(ZipTest, RefusesDamagedMembers) {
  const std::string content = "some text that is long enough to be worth deflating, some text, some text";
  // In the directory record, +8 is the flags (bit 0 means encrypted), +10 the method, +20 the
  // compressed size, +24 the full size and +42 the local header's offset. The content is 73 bytes
  // long, so the declared sizes 10 and 500 miss it on either side.
  const struct {
    const char* name;
    bool deflated;
    std::function<void(std::string&)> damage;
    std::string text;
  } cases[] = {
      {"stored byte changed", false, [](std::string& b) { b[30 + 1 + 5] ^= 1; }, broken("CRC 가 맞지 않음")},
      {"deflated data garbled", true,
       [](std::string& b) {
         // Data starts at 31, after the 30-byte local header and the one-byte name "m". A first
         // byte of 0xff selects deflate block type 3, which is reserved.
         for (int i = 0; i < 8; ++i) b[30 + 1 + i] = '\xff';
       },
       broken("invalid block type")},
      {"deflated data cut short", true, [](std::string& b) { putLE(b, directoryAt(b) + 20, 4, 4); },
       broken("압축 데이터가 잘림")},
      {"data beyond the file", true, [](std::string& b) { putLE(b, directoryAt(b) + 20, 0x7fffffff, 4); },
       broken("항목 데이터가 파일 밖")},
      {"local header offset beyond the file", true, [](std::string& b) { putLE(b, directoryAt(b) + 42, 0xfffff, 4); },
       broken("항목 위치")},
      {"no local header there", true, [](std::string& b) { b[0] = 'X'; }, broken("항목 머리")},
      {"declared size too small", true, [](std::string& b) { putLE(b, directoryAt(b) + 24, 10, 4); },
       broken("크기가 맞지 않음")},
      {"declared size too large", true, [](std::string& b) { putLE(b, directoryAt(b) + 24, 500, 4); },
       broken("크기가 맞지 않음")},
      {"unknown method", true, [](std::string& b) { putLE(b, directoryAt(b) + 10, 14, 2); },
       "지원하지 않는 ZIP 압축 방식입니다"},
      {"encrypted", true, [](std::string& b) { putLE(b, directoryAt(b) + 8, 1, 2); },
       "암호가 걸린 ZIP 항목은 읽지 못합니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = test::zipArchive({{"m", content, c.deflated}});
    c.damage(bytes);
    auto archive = openBytes(bytes);
    // Opening must succeed even with a damaged member; the refusal belongs to the read.
    ASSERT_TRUE(archive) << archive.error().text();
    ASSERT_EQ(archive.value().entries().size(), 1u);
    EXPECT_EQ(refusal(archive.value().read(archive.value().entries()[0], 1 << 20)), c.text);
  }
}

TEST_F(ZipTest, InflatesNoMoreThanTheLimit) {
  const std::string huge(16 << 20, '\0');  // deflates to a few KB
  // The fourth value of a member overrides the size it declares.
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

  EXPECT_EQ(refusal(a.read(e[0], 1 << 20)), "ZIP 항목이 너무 큽니다") << "longer than the limit";
  // The declared 100 bytes pass the limit, so this refusal depends on the output being checked
  // against the declared size.
  EXPECT_EQ(refusal(a.read(e[1], 1 << 20)), broken("크기가 맞지 않음")) << "inflates past its declared size";
  EXPECT_EQ(refusal(a.read(e[2], 1 << 20)), "ZIP 항목이 너무 큽니다") << "declared size beyond the limit";
  // A prefix read succeeds where the full read was refused, even for the entry that declares only
  // 100 bytes. The third entry is left out because it holds fewer than 4096 bytes.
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
