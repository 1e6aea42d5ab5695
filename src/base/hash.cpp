/*
 * Computes hexadecimal digests of bytes and files: newHasher() turns Algo into a hasher, sum() and
 * sumFile() feed and finish it, and matchesFile() compares the outcome with Want.
 */
#include "base/hash.h"

#include <cerrno>
#include <fstream>
#include <vector>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"

namespace tavoro {

std::string toHex(const unsigned char* bytes, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High nibble first, so the byte 0x3C becomes "3c".
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return out;
}

bool sameDigest(std::string_view a, std::string_view b) { return asciiLower(a) == asciiLower(b); }

Result<std::unique_ptr<Hasher>> Hash::newHasher() const {
  const std::string algo = asciiLower(Algo);
  if (algo.empty() || algo == "sha256") return makeHasher(DigestAlgo::SHA256);
  if (algo == "sha1") return makeHasher(DigestAlgo::SHA1);
  if (algo == "sha512") return makeHasher(DigestAlgo::SHA512);
  return Error(format("설치 정보가 잘못되었습니다(검증 방식 %s). 관리자에게 알려 주세요.", Algo));
}

Result<std::string> Hash::sum(std::string_view bytes) const {
  auto hasher = newHasher();
  if (!hasher) return hasher.error();
  hasher.value()->update(bytes.data(), bytes.size());
  return hasher.value()->finishHex();
}

Result<std::string> Hash::sumFile(const std::string& path) const {
  auto hasher = newHasher();
  if (!hasher) return hasher.error();
  std::ifstream in(fsPath(path), std::ios::binary);
  if (!in) return Error("open " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
  // Large reads keep the digest, not the file system calls, the limit.
  std::vector<char> buf(1 << 20);
  while (in) {
    // The last read usually comes up short and sets eof and fail, which ends the loop, but
    // gcount() still tells how many bytes arrived: 2.5 MiB is hashed as 1, 1 and 0.5 MiB.
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    hasher.value()->update(buf.data(), static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end also sets failbit, so it is badbit that tells a read error from a normal
  // finish.
  if (in.bad()) return Error("read " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
  return hasher.value()->finishHex();
}

bool Hash::matchesFile(const std::string& path) const {
  // Nothing to compare with counts as no match, and the file isn't read.
  if (empty()) return false;
  auto got = sumFile(path);
  return got && sameDigest(got.value(), Want);
}

}  // namespace tavoro
