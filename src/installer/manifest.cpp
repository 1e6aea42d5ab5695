#include "manifest.h"

#include <algorithm>

#include "lenient_json.h"
#include "strutil.h"
#include "textfmt.h"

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

void decodeManifest(json::ObjectReader& r, Manifest& m) {
  r.integer("version", m.Version);
  r.text("name", m.Name);
  r.text("profileName", m.ProfileName);
  r.text("minecraft", m.Minecraft);
  r.object("loader", m.Loader, decodeLoader);
  r.list("files", m.Files, decodeFile);
  r.list("modrinth", m.Modrinth, decodeModrinthDep);
  r.list("remove", m.Remove, &json::ValueReader::text);
  r.object("server", m.Server, decodeServer);
}

// The game and loader settings without which no target can be prepared.
Result<void> checkGame(const Manifest& m) {
  if (m.Minecraft.empty()) return Error("설치 정보가 잘못되었습니다(게임 버전 없음). 관리자에게 알려 주세요.");
  if (asciiLower(m.Loader.Type) != "fabric")
    return Error(format("설치 정보가 잘못되었습니다(지원하지 않는 방식 %q). 관리자에게 알려 주세요.", m.Loader.Type));
  if (m.Loader.Version.empty())
    return Error("설치 정보가 잘못되었습니다(실행 환경 버전 없음). 관리자에게 알려 주세요.");
  return {};
}

void fillDefaults(Manifest& m) {
  if (m.ProfileName.empty()) m.ProfileName = "Tavoro " + m.Minecraft;
  if (m.Name.empty()) m.Name = m.ProfileName;
}

// Entries the install engine could not act on. ".." is refused as a plain substring, which also refuses
// harmless names such as a..b.jar, so that no spelling of a climbing path can slip through.
Result<void> checkEntries(const Manifest& m) {
  for (std::size_t i = 0; i < m.Files.size(); ++i) {
    const File& f = m.Files[i];
    if (f.Path.empty() || f.URL.empty()) return Error(format("files[%d]: path 와 url 은 필수입니다", i));
    if (f.Path.find("..") != std::string::npos) return Error(format("files[%d]: path 에 .. 을 쓸 수 없습니다", i));
  }
  for (std::size_t i = 0; i < m.Modrinth.size(); ++i)
    if (m.Modrinth[i].Project.empty()) return Error(format("modrinth[%d]: project 는 필수입니다", i));
  return {};
}

}  // namespace

std::string File::policy() const { return Overwrite.empty() ? "always" : Overwrite; }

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
  auto decoded = json::decodeBytes(bytes, [&](json::ObjectReader& r) { decodeManifest(r, m); });
  if (!decoded) return withCause("설치 정보를 읽지 못했습니다. 관리자에게 알려 주세요.", decoded.error());
  if (auto ok = checkGame(m); !ok) return ok.error();
  fillDefaults(m);
  if (auto ok = checkEntries(m); !ok) return ok.error();
  return m;
}

bool File::isMod() const { return startsWith(slashedPath(Path), "mods/"); }

std::string slashedPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace tavoro
