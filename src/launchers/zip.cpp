#include "launchers/zip.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/paths.h"

namespace tavoro::zip {
namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50, kCentralSig = 0x02014b50, kEndSig = 0x06054b50, kEnd64Sig = 0x06064b50,
                        kLocator64Sig = 0x07064b50;
constexpr std::uint64_t kEndSize = 22, kLocator64Size = 20, kEnd64Size = 56, kCentralSize = 46, kLocalSize = 30;
constexpr std::uint64_t kMaxComment = 0xffff;
constexpr std::uint16_t kZip64Extra = 0x0001;
// The directory is read into memory whole. Jars with tens of thousands of classes have a few MB of it; 64 MiB
// (half a million entries) is far beyond any real one and keeps a hostile archive from taking gigabytes.
constexpr std::uint64_t kMaxDirectory = 64 << 20;

Error broken(std::string_view why) { return Error("ZIP 파일이 손상되었습니다 (" + std::string(why) + ")"); }

// Little-endian fields of a record already in memory; reading past its end yields zeros and clears ok, so a
// record is parsed first and checked once.
struct Fields {
  std::string_view data;
  std::size_t pos = 0;
  bool ok = true;

  std::uint64_t le(std::size_t n) {
    std::uint64_t v = 0;
    const std::string_view b = bytes(n);
    for (std::size_t i = 0; i < b.size(); ++i) v |= std::uint64_t(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
  std::uint64_t u64() { return le(8); }
  std::string_view bytes(std::size_t n) {
    if (data.size() - pos < n) {
      ok = false;
      pos = data.size();
      return {};
    }
    pos += n;
    return data.substr(pos - n, n);
  }
};

// `n` bytes at `offset`; the caller has checked that they lie inside the file, so a short read is an I/O error.
Result<std::string> readAt(std::ifstream& in, std::uint64_t offset, std::uint64_t n) {
  std::string buf(static_cast<std::size_t>(n), '\0');
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(buf.data(), static_cast<std::streamsize>(n));
  if (static_cast<std::uint64_t>(in.gcount()) != n) return Error("ZIP 파일을 읽지 못했습니다");
  return buf;
}

// True when [offset, offset + n) lies inside a file of `size` bytes, without overflowing.
bool within(std::uint64_t size, std::uint64_t offset, std::uint64_t n) { return offset <= size && n <= size - offset; }

struct Directory {
  std::uint64_t count = 0, size = 0, offset = 0;
};

// Where the end record starts in the file's tail. It is the last thing in an archive but for a comment of up to
// 64 KiB, which may itself hold the signature: a record whose comment reaches exactly the end of the file is
// preferred, and failing that the last one whose comment fits (an archive with bytes appended after it).
std::optional<std::size_t> endRecordIn(std::string_view tail) {
  std::optional<std::size_t> fitting;
  for (std::size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
    Fields f{tail.substr(i)};
    if (f.u32() != kEndSig) continue;
    f.bytes(16);
    const std::uint64_t comment = f.u16(), room = tail.size() - i - kEndSize;
    if (comment == room) return i;
    if (comment < room && !fitting) fitting = i;
  }
  return fitting;
}

// The ZIP64 end record's directory fields, when a locator stands right before the end record at `endAt`.
Result<std::optional<Directory>> zip64Directory(std::ifstream& in, std::uint64_t fileSize, std::uint64_t endAt) {
  if (endAt < kLocator64Size) return std::optional<Directory>();
  auto locator = readAt(in, endAt - kLocator64Size, kLocator64Size);
  if (!locator) return locator.error();
  Fields l{locator.value()};
  if (l.u32() != kLocator64Sig) return std::optional<Directory>();
  l.u32();  // disk number
  const std::uint64_t at = l.u64();
  if (!within(fileSize, at, kEnd64Size)) return broken("ZIP64 끝 레코드 위치");
  auto end64 = readAt(in, at, kEnd64Size);
  if (!end64) return end64.error();
  Fields e{end64.value()};
  if (e.u32() != kEnd64Sig) return broken("ZIP64 끝 레코드 없음");
  e.bytes(28);  // record size, versions, disk numbers, entries on this disk
  return std::optional<Directory>(Directory{e.u64(), e.u64(), e.u64()});
}

Result<Directory> findDirectory(std::ifstream& in, std::uint64_t fileSize) {
  if (fileSize < kEndSize) return broken("너무 짧음");
  const std::uint64_t tailStart = fileSize - std::min(fileSize, kEndSize + kMaxComment);
  auto tail = readAt(in, tailStart, fileSize - tailStart);
  if (!tail) return tail.error();
  const auto at = endRecordIn(tail.value());
  if (!at) return broken("끝 레코드 없음");
  Fields f{std::string_view(tail.value()).substr(*at + 4)};
  f.bytes(6);  // disk numbers, entries on this disk
  Directory d{f.u16(), f.u32(), f.u32()};
  auto d64 = zip64Directory(in, fileSize, tailStart + *at);
  if (!d64) return d64.error();
  if (d64.value()) d = *d64.value();
  if (!within(fileSize, d.offset, d.size)) return broken("중앙 디렉터리가 파일 밖");
  if (d.size > kMaxDirectory) return broken("중앙 디렉터리가 너무 큼");
  // Every record takes at least its fixed part, so the count can't promise more than the bytes hold.
  if (d.count > d.size / kCentralSize) return broken("중앙 디렉터리가 잘림");
  return d;
}

// Replaces the directory's 32-bit placeholders with the 64-bit values of the ZIP64 extra field, which holds only
// the fields whose placeholder is set, in this order. A malformed extra field ends the search: a placeholder
// left in place then fails the bounds checks of a read.
void applyZip64(std::string_view extra, Entry& e) {
  Fields f{extra};
  while (extra.size() - f.pos >= 4) {
    const std::uint16_t id = f.u16(), len = f.u16();
    Fields block{f.bytes(len)};
    if (!f.ok) return;
    if (id != kZip64Extra) continue;
    if (e.size == 0xffffffff) e.size = block.u64();
    if (e.compressedSize == 0xffffffff) e.compressedSize = block.u64();
    if (e.offset == 0xffffffff) e.offset = block.u64();
    return;
  }
}

Result<std::vector<Entry>> walkDirectory(std::string_view cd, std::uint64_t count) {
  std::vector<Entry> entries;  // grown by the records really there, not reserved for the count they claim
  Fields f{cd};
  for (std::uint64_t i = 0; i < count; ++i) {
    if (f.u32() != kCentralSig) return broken("중앙 디렉터리 항목");
    Entry e;
    f.bytes(4);  // versions
    e.flags = f.u16();
    e.method = f.u16();
    f.bytes(4);  // time and date
    e.crc = f.u32();
    e.compressedSize = f.u32();
    e.size = f.u32();
    const std::uint16_t nameLen = f.u16(), extraLen = f.u16(), commentLen = f.u16();
    f.bytes(8);  // disk, attributes
    e.offset = f.u32();
    e.name = std::string(f.bytes(nameLen));
    const std::string_view extra = f.bytes(extraLen);
    f.bytes(commentLen);
    if (!f.ok) return broken("중앙 디렉터리가 잘림");
    applyZip64(extra, e);
    entries.push_back(std::move(e));
  }
  return entries;
}

// Owns a raw-deflate stream so it is released on every way out.
struct Inflater {
  z_stream z{};
  bool ready = false;
  Inflater() { ready = inflateInit2(&z, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
};

// Inflates the `compressed` bytes at `offset` into at most `cap` bytes of output; stops early,
// without error, once `cap` bytes are out. Output grows with what the data really yields, never with a
// declared size.
Result<std::string> inflateMember(std::ifstream& in, std::uint64_t offset, std::uint64_t compressed, std::size_t cap) {
  constexpr std::size_t kChunk = 64 * 1024;
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  Inflater inf;
  if (!inf.ready) return Error("ZIP 압축을 풀 준비를 하지 못했습니다");
  std::string input(kChunk, '\0'), out;
  std::size_t produced = 0;
  while (true) {
    if (inf.z.avail_in == 0 && compressed > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(compressed, kChunk));
      in.read(input.data(), static_cast<std::streamsize>(n));
      if (static_cast<std::size_t>(in.gcount()) != n) return Error("ZIP 파일을 읽지 못했습니다");
      compressed -= n;
      inf.z.next_in = reinterpret_cast<Bytef*>(input.data());
      inf.z.avail_in = static_cast<uInt>(n);
    }
    if (produced == out.size()) {
      if (out.size() == cap) break;
      out.resize(std::min(cap, std::max<std::size_t>(out.size() * 2, kChunk)));
    }
    inf.z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    inf.z.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - produced, kChunk * 16));
    const uInt room = inf.z.avail_out;
    const int rc = inflate(&inf.z, Z_NO_FLUSH);
    produced += room - inf.z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc == Z_BUF_ERROR && inf.z.avail_in == 0) {
      if (compressed == 0) return broken("압축 데이터가 잘림");
      continue;  // the next chunk of input comes at the top of the loop
    }
    if (rc != Z_OK) return broken(inf.z.msg ? inf.z.msg : "압축 데이터");
  }
  out.resize(produced);
  return out;
}

}  // namespace

Result<Archive> Archive::open(const std::string& path) {
  auto in = std::make_unique<std::ifstream>(fsPath(path), std::ios::binary);
  if (!*in) return Error("open " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
  in->seekg(0, std::ios::end);
  const std::streamoff end = in->tellg();
  if (end < 0) return Error("ZIP 파일을 읽지 못했습니다");
  const auto fileSize = static_cast<std::uint64_t>(end);
  auto dir = findDirectory(*in, fileSize);
  if (!dir) return dir.error();
  auto cd = readAt(*in, dir.value().offset, dir.value().size);
  if (!cd) return cd.error();
  auto entries = walkDirectory(cd.value(), dir.value().count);
  if (!entries) return entries.error();
  return Archive(std::move(in), fileSize, std::move(entries).value());
}

Result<std::string> Archive::read(const Entry& e, std::size_t maxBytes) { return extract(e, maxBytes, true); }

Result<std::string> Archive::readPrefix(const Entry& e, std::size_t maxBytes) { return extract(e, maxBytes, false); }

Result<std::string> Archive::extract(const Entry& e, std::size_t maxBytes, bool whole) {
  if (e.flags & 1) return Error("암호가 걸린 ZIP 항목은 읽지 못합니다");
  if (e.method != 0 && e.method != 8) return Error("지원하지 않는 ZIP 압축 방식입니다");
  if (whole && e.size > maxBytes) return Error("ZIP 항목이 너무 큽니다");
  if (!within(fileSize_, e.offset, kLocalSize)) return broken("항목 위치");
  auto local = readAt(*in_, e.offset, kLocalSize);
  if (!local) return local.error();
  Fields f{local.value()};
  if (f.u32() != kLocalSig) return broken("항목 머리");
  f.bytes(22);  // versions, flags, method, time, date, CRC-32 and sizes: the directory's copy is the one used
  const std::uint64_t dataAt = e.offset + kLocalSize + f.u16() + f.u16();
  if (!within(fileSize_, dataAt, e.compressedSize)) return broken("항목 데이터가 파일 밖");
  // A whole read takes one byte beyond the declared size, which tells it that the directory understated it.
  const std::size_t cap =
      whole ? static_cast<std::size_t>(std::min<std::uint64_t>(e.size, SIZE_MAX - 1)) + 1 : maxBytes;
  auto content = e.method == 0 ? readAt(*in_, dataAt, std::min<std::uint64_t>(e.compressedSize, cap))
                               : inflateMember(*in_, dataAt, e.compressedSize, cap);
  if (!content || !whole) return content;
  const std::string& c = content.value();
  if (c.size() != e.size) return broken("크기가 맞지 않음");
  if (crc32_z(0, reinterpret_cast<const Bytef*>(c.data()), c.size()) != e.crc) return broken("CRC 가 맞지 않음");
  return content;
}

}  // namespace tavoro::zip
