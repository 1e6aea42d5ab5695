/*
 * Writes and reads the few DER structures a P-256 key and signature need, and wraps them in PEM.
 * Writers nest element() calls from the inside out, because a header needs the finished length of
 * its contents. Readers peel elements off with take(), which hands out views into the caller's
 * buffer; the values are copied into strings at the end. Both key formats finish in readSec1, and
 * the PEM functions never look inside the DER.
 */
#include "pack/ec_der.h"

#include "remote/base64.h"

namespace tavoro {
namespace {

// Object identifiers, as DER contents: id-ecPublicKey and the curve prime256v1.
constexpr std::string_view kEcPublicKey("\x2a\x86\x48\xce\x3d\x02\x01", 7);
constexpr std::string_view kP256("\x2a\x86\x48\xce\x3d\x03\x01\x07", 8);

// Puts tag and length before the contents. Below 128 the length is a single byte; above, a byte
// with the high bit set counts the length bytes that follow, so 300 contents bytes give 82 01 2C.
std::string element(unsigned char tag, std::string_view contents) {
  std::string out(1, static_cast<char>(tag));
  const std::size_t n = contents.size();
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else {
    std::string digits;
    // Takes the low byte first and inserts it at the front, which yields big-endian digits without
    // leading zeros.
    for (std::size_t v = n; v > 0; v >>= 8) digits.insert(digits.begin(), static_cast<char>(v & 0xFF));
    out += static_cast<char>(0x80 | digits.size());
    out += digits;
  }
  return out + std::string(contents);
}

// The zero in front is the BIT STRING's count of unused bits, so a 65-byte point becomes 66 bytes
// of contents.
std::string bitString(std::string_view bytes) { return element(0x03, std::string(1, '\0') + std::string(bytes)); }

// A non-negative INTEGER from big-endian bytes: leading zeros dropped, one zero put back before a high bit.
std::string unsignedInteger(std::string_view bytes) {
  while (bytes.size() > 1 && bytes.front() == '\0') bytes.remove_prefix(1);
  // The loop above keeps the last byte, so zero stays 00. Bytes 00 00 9A shrink to 9A and become
  // 00 9A, since a set high bit would make the INTEGER negative.
  std::string contents(bytes);
  if (contents.empty() || static_cast<unsigned char>(contents.front()) & 0x80) contents.insert(0, 1, '\0');
  return element(0x02, contents);
}

// One element read from the front of `in`, which advances past it; false for a malformed or unexpected one.
bool take(std::string_view& in, unsigned char tag, std::string_view& contents) {
  // Every failure returns before in or contents is changed, so a caller can try an optional
  // element and carry on from the same place.
  if (in.size() < 2 || static_cast<unsigned char>(in[0]) != tag) return false;
  std::size_t length = static_cast<unsigned char>(in[1]), header = 2;
  if (length & 0x80) {
    const std::size_t digits = length & 0x7F;
    // No length digits would be the indefinite form, which DER forbids; at most two are read, so
    // lengths end at 65535.
    if (digits == 0 || digits > 2 || in.size() < 2 + digits) return false;
    length = 0;
    for (std::size_t i = 0; i < digits; ++i) length = length << 8 | static_cast<unsigned char>(in[2 + i]);
    header += digits;
  }
  // Subtracting cannot wrap, because the checks above ensure that the header lies within in.
  if (in.size() - header < length) return false;
  contents = in.substr(header, length);
  in.remove_prefix(header + length);
  return true;
}

std::string algorithm() { return element(0x30, element(0x06, kEcPublicKey) + element(0x06, kP256)); }

std::optional<ecKeyParts> readSec1(std::string_view der, bool curveRequired) {
  std::string_view body, version, d, tagged, oid, bits;
  // Bytes left in der after the outer SEQUENCE are refused, and the private value must be exactly
  // 32 bytes.
  if (!take(der, 0x30, body) || !der.empty() || !take(body, 0x02, version) || version != std::string_view("\x01", 1) ||
      !take(body, 0x04, d) || d.size() != 32)
    return std::nullopt;
  // When the curve field is absent, body has not moved and the public key is read next. A field
  // naming another curve is refused even where it is optional.
  if (take(body, 0xA0, tagged)) {
    if (!take(tagged, 0x06, oid) || oid != kP256) return std::nullopt;
  } else if (curveRequired) {
    return std::nullopt;
  }
  // 66 bytes are the unused-bits zero, the 04 of an uncompressed point, and X and Y at 32 each.
  // The zero is dropped below, leaving 65.
  if (!take(body, 0xA1, tagged) || !take(tagged, 0x03, bits) || bits.size() != 66 || bits[0] != '\0' ||
      bits[1] != '\x04')
    return std::nullopt;
  return ecKeyParts{std::string(d), std::string(bits.substr(1))};
}

}  // namespace

// Takes the sizes of d and point as given, so the caller must supply 32 and 65 bytes. The contents
// are then 3 + 34 + 12 + 70 = 119 bytes.
std::string sec1Der(const ecKeyParts& key) {
  return element(0x30, element(0x02, std::string_view("\x01", 1)) + element(0x04, key.d) +
                           element(0xA0, element(0x06, kP256)) + element(0xA1, bitString(key.point)));
}

std::string spkiDer(const ecKeyParts& key) { return element(0x30, algorithm() + bitString(key.point)); }

std::optional<ecKeyParts> readPrivateKeyDer(std::string_view der) {
  if (auto sec1 = readSec1(der, true)) return sec1;
  // PKCS#8: version 0, the algorithm with its curve, then the SEC1 key in an OCTET STRING (curve optional there).
  std::string_view body, version, algo, wrapped;
  // The algorithm is wrapped again and compared byte for byte with the one spkiDer writes, which
  // checks key type and curve together. Anything after the OCTET STRING in body is ignored.
  if (!take(der, 0x30, body) || !der.empty() || !take(body, 0x02, version) || version != std::string_view("\0", 1) ||
      !take(body, 0x30, algo) || element(0x30, algo) != algorithm() || !take(body, 0x04, wrapped))
    return std::nullopt;
  return readSec1(wrapped, false);
}

// The raw halves have fixed width but DER integers do not: each takes at most 35 bytes, so the
// result varies in length up to 72.
std::string ecdsaSignatureDer(std::string_view raw) {
  if (raw.size() != 64) return {};
  return element(0x30, unsignedInteger(raw.substr(0, 32)) + unsignedInteger(raw.substr(32)));
}

std::string pemText(std::string_view label, std::string_view der) {
  const std::string text = base64Encode(der);
  std::string pem = "-----BEGIN " + std::string(label) + "-----\n";
  for (std::size_t i = 0; i < text.size(); i += 64) pem += text.substr(i, 64) + "\n";
  return pem + "-----END " + std::string(label) + "-----\n";
}

std::string pemBlock(std::string_view pem, std::string_view label) {
  const std::string begin = "-----BEGIN " + std::string(label) + "-----";
  const std::string end = "-----END " + std::string(label) + "-----";
  const std::size_t from = pem.find(begin);
  // A missing BEGIN line carries npos into to, so the one test below covers both markers. END is
  // searched from BEGIN onwards, which skips blocks that finish earlier.
  const std::size_t to = from == std::string_view::npos ? from : pem.find(end, from);
  if (to == std::string_view::npos) return {};
  std::string text;
  for (char c : pem.substr(from + begin.size(), to - from - begin.size()))
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') text += c;
  return base64Decode(text).value_or("");
}

}  // namespace tavoro
