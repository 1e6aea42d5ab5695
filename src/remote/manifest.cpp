#include "remote/manifest.h"

#include <algorithm>
#include <set>

#include "base/casefold.h"
#include "base/lenient_json.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/windows_names.h"

namespace tavoro {
namespace {

void decodeLoader(json::ObjectReader& r, Loader& l) {
  r.text("type", l.Type);
  r.text("version", l.Version);
}

void decodeFile(json::ObjectReader& r, File& f) {
  r.text("path", f.Path);
  r.text("url", f.URL);
  r.text("sha256", f.SHA256);
  r.text("sha512", f.SHA512);
  r.text("sha1", f.SHA1);
  r.integer("size", f.Size);
  r.text("overwrite", f.Overwrite);
  r.text("loader", f.Loader);
  r.text("modId", f.ModID);
  r.text("key", f.Key);
  r.list("mirrors", f.Mirrors, &json::ValueReader::text);
}

void decodeModrinthDep(json::ObjectReader& r, ModrinthDep& d) {
  r.text("project", d.Project);
  r.text("dir", d.Dir);
  r.text("overwrite", d.Overwrite);
}

void decodeServer(json::ObjectReader& r, ServerEntry& s) {
  r.text("name", s.Name);
  r.text("address", s.Address);
}

void decodeManifest(json::ObjectReader& r, Manifest& m, std::size_t& listedFiles) {
  r.integer("version", m.Version);
  r.integer("serial", m.Serial);
  r.text("name", m.Name);
  r.text("profileName", m.ProfileName);
  r.text("minecraft", m.Minecraft);
  r.object("loader", m.Loader, decodeLoader);
  // Counted before decoding: each decoded entry costs far more memory than its text.
  json::ValueReader files = r.member("files");
  listedFiles = files.length();
  if (listedFiles <= kMaxManifestFiles) files.list(m.Files, decodeFile);
  r.list("modrinth", m.Modrinth, decodeModrinthDep);
  r.list("remove", m.Remove, &json::ValueReader::text);
  r.object("server", m.Server, decodeServer);
}

Error invalid(std::string_view what) {
  return Error(format("설치 정보가 잘못되었습니다(%s). 관리자에게 알려 주세요.", what));
}

// Letters, digits and . - + _ with at least one letter or digit: the versions go into folder names and into
// the Fabric service's address, where anything else (a separator, a "..") would change what they name.
bool plainVersion(std::string_view v) {
  auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  return std::any_of(v.begin(), v.end(), alnum) && std::all_of(v.begin(), v.end(), [&](char c) {
           return alnum(c) || c == '.' || c == '-' || c == '+' || c == '_';
         });
}

// The game and loader settings without which no target can be prepared.
Result<void> checkGame(const Manifest& m) {
  if (m.Minecraft.empty()) return invalid("게임 버전 없음");
  if (!plainVersion(m.Minecraft)) return invalid(format("쓸 수 없는 게임 버전 %q", m.Minecraft));
  if (asciiLower(m.Loader.Type) != "fabric") return invalid(format("지원하지 않는 방식 %q", m.Loader.Type));
  if (m.Loader.Version.empty()) return invalid("실행 환경 버전 없음");
  if (!plainVersion(m.Loader.Version)) return invalid(format("쓸 수 없는 실행 환경 버전 %q", m.Loader.Version));
  return {};
}

void fillDefaults(Manifest& m) {
  if (m.ProfileName.empty()) m.ProfileName = "Tavoro " + m.Minecraft;
  if (m.Name.empty()) m.Name = m.ProfileName;
}

// A control character in a name that becomes a path would let the system see another name than the one checked
// here: "options.txt\0" is options.txt to the file system, "mods/\0" the mods folder itself.
// A name Windows reads as another one would make the player's PC write another file than the operator tested.
Result<void> plainPath(const std::string& value, std::string_view field) {
  if (hasControlChar(value)) return invalid(format("%s 에 제어 문자가 있음", field));
  if (auto bad = windowsUnsafeElement(value)) return invalid(format("%s 에 Windows 에서 쓸 수 없는 이름 %q", field, *bad));
  return {};
}

// Entries the install engine could not act on. ".." is refused as a plain substring, which also refuses
// harmless names such as a..b.jar, so that no spelling of a climbing path can slip through.
Result<void> checkEntries(const Manifest& m) {
  for (std::size_t i = 0; i < m.Files.size(); ++i) {
    const File& f = m.Files[i];
    if (f.Path.empty() || f.URL.empty()) return Error(format("files[%d]: path 와 url 은 필수입니다", i));
    if (f.Path.find("..") != std::string::npos) return Error(format("files[%d]: path 에 .. 을 쓸 수 없습니다", i));
    if (auto ok = plainPath(f.Path, format("files[%d].path", i)); !ok) return ok;
  }
  for (std::size_t i = 0; i < m.Modrinth.size(); ++i) {
    if (m.Modrinth[i].Project.empty()) return Error(format("modrinth[%d]: project 는 필수입니다", i));
    if (auto ok = plainPath(m.Modrinth[i].Dir, format("modrinth[%d].dir", i)); !ok) return ok;
  }
  for (std::size_t i = 0; i < m.Remove.size(); ++i)
    if (auto ok = plainPath(m.Remove[i], format("remove[%d]", i)); !ok) return ok;
  return checkDestinations(m.Files);
}

}  // namespace

updatePolicy File::policy() const {
  if (Overwrite.empty() || Overwrite == "always") return updatePolicy::always;
  if (Overwrite == "once" || Overwrite == "never") return updatePolicy::once;
  if (Overwrite == "optional") return updatePolicy::optional;
  return updatePolicy::unknown;
}

bool File::forThisLoader() const { return Loader.empty() || asciiLower(Loader) == "fabric"; }

Hash File::hash() const {
  if (!SHA512.empty()) return Hash{"sha512", SHA512};
  if (!SHA256.empty()) return Hash{"sha256", SHA256};
  if (!SHA1.empty()) return Hash{"sha1", SHA1};
  return Hash{};
}

// Both separators end an element on every build: manifest paths may be written with either, and the key must
// not depend on the platform the installer runs on. Trailing separators are ignored, as cleaning the path
// where the file is written drops them too.
std::string File::optionalKey() const {
  if (!Key.empty()) return Key;
  const std::size_t end = Path.find_last_not_of("/\\");
  if (end == std::string::npos) return "";
  const std::size_t sep = Path.find_last_of("/\\", end);
  const std::size_t start = sep == std::string::npos ? 0 : sep + 1;
  return Path.substr(start, end + 1 - start);
}

Result<Manifest> ParseManifest(std::string_view bytes) {
  Manifest m;
  std::size_t listedFiles = 0;
  auto decoded = json::decodeBytes(bytes, [&](json::ObjectReader& r) { decodeManifest(r, m, listedFiles); });
  if (!decoded) return withCause("설치 정보를 읽지 못했습니다. 관리자에게 알려 주세요.", decoded.error());
  if (listedFiles > kMaxManifestFiles) return invalid(format("파일 %d개, 최대 %d개", listedFiles, kMaxManifestFiles));
  if (auto ok = checkGame(m); !ok) return ok.error();
  if (hasControlChar(m.ProfileName)) return invalid("profileName 에 제어 문자가 있음");
  fillDefaults(m);
  if (auto ok = checkEntries(m); !ok) return ok.error();
  return m;
}

// A signature proves who wrote a manifest, not that it is the newest: the serial keeps an old one from being
// replayed. It covers the files only through their digests, so each must be one nobody can match with other
// bytes; SHA-1 collisions can be made.
Result<void> checkSignedRules(const Manifest& m) {
  if (m.Serial <= 0) return invalid("serial 이 없거나 1 보다 작음");
  for (std::size_t i = 0; i < m.Files.size(); ++i)
    if (m.Files[i].SHA256.empty() && m.Files[i].SHA512.empty())
      return Error(format("files[%d]: sha256 또는 sha512 가 필요합니다", i));
  return {};
}

bool File::isMod() const { return startsWith(slashedPath(Path), "mods/"); }

std::string slashedPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Windows drops an element's trailing dots and blanks and ignores letter case in every script: the key does
// the same on both builds, so a check on Linux refuses what would be one file on a player's PC.
std::string destKey(std::string_view path) {
  std::vector<std::string_view> elements;
  for (std::size_t begin = 0; begin <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("/\\", begin), path.size());
    std::string_view e = path.substr(begin, end - begin);
    begin = end + 1;
    if (e == "..") {
      if (!elements.empty() && elements.back() != "..") elements.pop_back();
      else elements.push_back(e);
      continue;
    }
    e = e.substr(0, e.find_last_not_of(". ") + 1);
    if (!e.empty()) elements.push_back(e);
  }
  std::string key;
  for (const auto& e : elements) {
    if (!key.empty()) key += '/';
    key += e;
  }
  return fileNameFold(key);
}

namespace {

// True when the text is its own destKey, as nearly every manifest path is: then it can be compared as it stands.
bool isOwnDestKey(std::string_view path) {
  if (std::any_of(path.begin(), path.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c & 0x80 || c == '\\'; }))
    return false;
  for (std::size_t begin = 0; begin < path.size();) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view e = path.substr(begin, end - begin);
    if (e.empty() || e.back() == '.' || e.back() == ' ' || end + 1 == path.size()) return false;
    begin = end + 1;
  }
  return true;
}

}  // namespace

// Comparing by destKey allocates two texts; the map of a mirrored mods folder holds every other entry of the
// manifest, so the common case is compared in place.
bool destKeyLess::operator()(std::string_view a, std::string_view b) const {
  if (isOwnDestKey(a) && isOwnDestKey(b)) return a < b;
  return destKey(a) < destKey(b);
}

Result<void> checkDestinations(const std::vector<File>& files) {
  std::set<std::string> seen;
  for (const File& f : files)
    if (f.forThisLoader() && !seen.insert(destKey(f.Path)).second)
      return invalid(format("같은 곳에 놓이는 파일이 둘 있음: %s", f.Path));
  return {};
}

}  // namespace tavoro
