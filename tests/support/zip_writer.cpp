#include "zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace tavoro::test {
namespace {

void le(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::string rawDeflate(const std::string& in) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

}  // namespace

std::string zipArchive(const std::vector<ZipMember>& members, const ZipOptions& options) {
  const std::uint64_t mark32 = options.zip64 ? 0xffffffff : 0;
  std::string out, central;
  for (const auto& m : members) {
    const std::string data = m.deflated ? rawDeflate(m.content) : m.content;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(m.content.data()), static_cast<uInt>(m.content.size()));
    const std::uint64_t size = m.declaredSize.value_or(m.content.size()), offset = out.size();
    const int method = m.deflated ? 8 : 0;

    le(out, 0x04034b50, 4);
    le(out, 20, 2), le(out, 0, 2), le(out, method, 2), le(out, 0, 4);
    le(out, crc, 4), le(out, data.size(), 4), le(out, size, 4);
    le(out, m.name.size(), 2), le(out, 0, 2);
    out += m.name + data;

    std::string extra;
    if (options.zip64) {
      le(extra, 0x0001, 2), le(extra, 24, 2), le(extra, size, 8), le(extra, data.size(), 8), le(extra, offset, 8);
    }
    le(central, 0x02014b50, 4);
    le(central, 45, 2), le(central, 20, 2), le(central, 0, 2), le(central, method, 2), le(central, 0, 4);
    le(central, crc, 4);
    le(central, mark32 ? mark32 : data.size(), 4), le(central, mark32 ? mark32 : size, 4);
    le(central, m.name.size(), 2), le(central, extra.size(), 2), le(central, 0, 2);
    le(central, 0, 2), le(central, 0, 2), le(central, 0, 4), le(central, mark32 ? mark32 : offset, 4);
    central += m.name + extra;
  }
  const std::uint64_t cdOffset = out.size();
  out += central;
  if (options.zip64) {
    const std::uint64_t end64 = out.size();
    le(out, 0x06064b50, 4), le(out, 44, 8), le(out, 45, 2), le(out, 45, 2), le(out, 0, 4), le(out, 0, 4);
    le(out, members.size(), 8), le(out, members.size(), 8), le(out, central.size(), 8), le(out, cdOffset, 8);
    le(out, 0x07064b50, 4), le(out, 0, 4), le(out, end64, 8), le(out, 1, 4);
  }
  const std::uint64_t count = options.zip64 ? 0xffff : members.size();
  le(out, 0x06054b50, 4), le(out, 0, 2), le(out, 0, 2), le(out, count, 2), le(out, count, 2);
  le(out, mark32 ? mark32 : central.size(), 4), le(out, mark32 ? mark32 : cdOffset, 4);
  le(out, options.comment.size(), 2);
  return out + options.comment;
}

}  // namespace tavoro::test
