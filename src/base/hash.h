#pragma once
// The expected digest of some content, and the digest operations on bytes and files.

#include <memory>
#include <string>
#include <string_view>

#include "base/digest.h"
#include "base/result.h"

namespace tavoro {

/// An expected digest: algorithm name ("sha512", "sha256" or "sha1" in any case; "" means SHA-256) and the
/// expected hexadecimal value in either case ("" means nothing to check).
struct Hash {
  std::string Algo;
  std::string Want;

  /// True when there is no expected value.
  bool empty() const { return Want.empty(); }
  /// A fresh digest state for Algo, or the error naming an unknown algorithm.
  Result<std::unique_ptr<Hasher>> newHasher() const;
  /// The lower-case hexadecimal digest of `bytes`, or the unknown-algorithm error.
  Result<std::string> sum(std::string_view bytes) const;
  /// The digest of a file's contents, streamed; fails on an unknown algorithm (before the file is touched) or
  /// when the file can't be opened or read.
  Result<std::string> sumFile(const std::string& path) const;
  /// True only when Want is set and the file's digest equals it, letter case ignored; every failure is false.
  bool matchesFile(const std::string& path) const;
};

/// True when two hexadecimal digests are equal, letter case ignored.
bool sameDigest(std::string_view a, std::string_view b);

}  // namespace tavoro
