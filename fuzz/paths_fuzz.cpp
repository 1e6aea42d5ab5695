// Feeds arbitrary texts to path cleaning and joining, the only way untrusted names (manifest paths, removal
// entries, launcher folder names) meet a folder. Cleaning is idempotent; a joined untrusted path that does not
// climb with ".." never leaves its base, whatever separators, drive letters or absolute forms it holds; and the
// containment test agrees with that.

#include <cstdint>
#include <string>

#include "base/paths.h"
#include "fuzz_support.h"
#include "install/containment.h"

namespace {

using tavoro::fuzz::require;

bool climbs(const std::string& text) { return text.find("..") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string base = tavoro::joinPath({tavoro::fuzz::scratchDir(), "game"});
  const auto pieces = tavoro::fuzz::splitAtNul(tavoro::fuzz::textOf(data, size), 2);
  const std::string& untrusted = pieces[0];

  const std::string clean = tavoro::cleanPath(untrusted);
  require(!clean.empty() && tavoro::cleanPath(clean) == clean);
  require(tavoro::cleanPath(tavoro::parentDir(clean)) == tavoro::parentDir(clean));

  const std::string joined = tavoro::joinPath({base, untrusted});
  require(tavoro::cleanPath(joined) == joined);
  const bool inside = tavoro::isInside(base, joined);
  if (!climbs(untrusted)) require(inside || joined == base);
  // Two pieces joined in one call or in two land in the same place.
  require(tavoro::joinPath({base, untrusted, pieces[1]}) == tavoro::joinPath({joined, pieces[1]}));
  if (inside) require(joined.compare(0, base.size(), base) == 0 && joined.size() > base.size());
  return 0;
}
