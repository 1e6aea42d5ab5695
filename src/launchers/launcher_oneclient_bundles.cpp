// Bundle archives, Modrinth download URLs and the skip rule that keeps optional manifest mods from landing beside
// a second copy of themselves that OneClient already puts into the cluster.

#include <algorithm>

#include "base/build_settings.h"
#include "base/lenient_json.h"
#include "base/strutil.h"
#include "launchers/launcher_oneclient.h"
#include "launchers/zip.h"

namespace tavoro {
namespace {

// An index lists a few hundred mods at most; a bigger member is not one OneClient wrote.
constexpr std::size_t kMaxIndexBytes = 16u << 20;

}  // namespace

Result<mrpackIndex> readMrpackIndex(const std::string& path) {
  auto archive = zip::Archive::open(path);
  if (!archive) return archive.error();
  const auto& entries = archive.value().entries();
  const auto it =
      std::find_if(entries.begin(), entries.end(), [](const zip::Entry& e) { return e.name == "modrinth.index.json"; });
  if (it == entries.end()) return Error("modrinth.index.json 없음");
  auto bytes = archive.value().read(*it, kMaxIndexBytes);
  if (!bytes) return bytes.error();
  mrpackIndex index;
  auto decoded = json::decodeBytes(bytes.value(), [&](json::ObjectReader& r) {
    r.text("name", index.Name);
    r.flag("enabled", index.Enabled);
    r.list("files", index.Files, [](json::ObjectReader& f, mrpackFile& out) {
      f.text("id", out.ID);
      f.flag("enabled", out.Enabled);
    });
  });
  if (!decoded) return decoded.error();
  return index;
}

std::string modrinthProjectID(const std::string& url) {
  // The Modrinth host is recognised by the URL's own host name, not by the domain appearing anywhere in the text:
  // a mirror path such as https://cdn.example/modrinth.com/data/… is another host's file.
  const std::string domain = asciiLower(modrinthDomain);
  const std::size_t scheme = url.find("://");
  if (domain.empty() || scheme == std::string::npos) return "";
  const std::size_t hostStart = scheme + 3;
  const std::size_t pathStart = std::min(url.find_first_of("/?#", hostStart), url.size());
  std::string host = url.substr(hostStart, pathStart - hostStart);
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
  if (const std::size_t colon = host.find(':'); colon != std::string::npos) host.erase(colon);
  host = asciiLower(host);
  if (host != domain && !endsWith(host, "." + domain)) return "";
  const std::size_t data = url.find("/data/", pathStart);
  if (data == std::string::npos) return "";
  const std::string rest = url.substr(data + 6);
  return rest.substr(0, rest.find('/'));
}

std::function<std::map<std::string, std::string>(const Manifest&)> oneclientSkipFiles(const oneclientCluster& c) {
  return [projects = c.Projects](const Manifest& m) {
    std::map<std::string, std::string> skip;
    for (const File& f : m.Files) {
      if (f.policy() != updatePolicy::optional || !f.forThisLoader()) continue;
      const std::string id = modrinthProjectID(f.URL);
      if (id.empty()) continue;
      if (const auto it = projects.find(id); it != projects.end())
        skip[f.Path] = it->second + "에 같은 모드가 있어 넣지 않음";
    }
    return skip;
  };
}

}  // namespace tavoro
