#include "remote/signature.h"

#include <algorithm>

#include "base/digest.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/base64.h"
#include "remote/url_escape.h"

namespace tavoro {
namespace {

// True when `der` is exactly one DER element: its length field accounts for every byte. Keys and signatures
// with bytes after them are refused whatever the platform's decoder would make of the rest.
bool oneDerElement(std::string_view der) {
  if (der.size() < 2) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(der[i]); };
  std::size_t length = byte(1), header = 2;
  if (length & 0x80) {
    const std::size_t digits = length & 0x7F;
    if (digits == 0 || digits > 4 || der.size() < 2 + digits) return false;
    length = 0;
    for (std::size_t i = 0; i < digits; ++i) length = length << 8 | byte(2 + i);
    header += digits;
  }
  return header + length == der.size();
}

}  // namespace

Result<std::vector<std::string>> parseTrustedKeys(std::string_view list) {
  std::vector<std::string> keys;
  std::size_t item = 0;
  for (std::size_t begin = 0; begin <= list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string text = trim(list.substr(begin, end - begin));
    begin = end + 1;
    if (text.empty()) continue;
    ++item;
    const auto der = base64Decode(text);
    if (!der || der->empty())
      return Error(format("TAVORO_MANIFEST_KEYS 의 %d번째 키를 읽지 못했습니다(base64 가 아님)", item));
    if (!oneDerElement(*der))
      return withCause(format("TAVORO_MANIFEST_KEYS 의 %d번째 키를 쓸 수 없습니다", item), Error("공개 키가 아님"));
    if (auto ok = checkP256Key(*der); !ok)
      return withCause(format("TAVORO_MANIFEST_KEYS 의 %d번째 키를 쓸 수 없습니다", item), ok.error());
    keys.push_back(*der);
  }
  return keys;
}

std::string sha256Digest(std::string_view bytes) {
  auto hasher = makeHasher(DigestAlgo::SHA256);
  hasher->update(bytes.data(), bytes.size());
  const std::string hex = hasher->finishHex();
  std::string digest;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    digest += static_cast<char>(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));
  return digest;
}

bool signedByAny(const std::vector<std::string>& keys, std::string_view bytes, std::string_view signature) {
  if (!oneDerElement(signature)) return false;
  for (const std::string& key : keys)
    if (verifyP256(key, bytes, signature)) return true;
  return false;
}

}  // namespace tavoro
