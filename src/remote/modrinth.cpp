#include "remote/modrinth.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/httpx.h"
#include "remote/url_escape.h"
#include "remote/windows_names.h"

namespace tavoro {
namespace {

struct mrFile {
  std::map<std::string, std::string> Hashes;
  std::string URL;
  std::string Filename;
  bool Primary = false;
  std::int64_t Size = 0;
};

struct mrVersion {
  std::string Name;  // not used, but a name of the wrong type still makes the answer invalid
  std::string VersionNum;
  std::string VersionType;
  std::string DatePublish;
  std::vector<mrFile> Files;
};

void decodeFile(json::ObjectReader& r, mrFile& f) {
  r.map("hashes", f.Hashes, [](json::ValueReader& v, std::string& digest) { v.text(digest); });
  r.text("url", f.URL);
  r.text("filename", f.Filename);
  r.flag("primary", f.Primary);
  r.integer("size", f.Size);
}

void decodeVersion(json::ObjectReader& r, mrVersion& v) {
  r.text("name", v.Name);
  r.text("version_number", v.VersionNum);
  r.text("version_type", v.VersionType);
  r.text("date_published", v.DatePublish);
  r.list("files", v.Files, decodeFile);
}

Result<std::vector<mrVersion>> decodeVersions(std::string_view body) {
  auto doc = json::parse(body);
  if (!doc) return doc.error();
  std::vector<mrVersion> versions;
  std::optional<Error> firstError;
  json::ValueReader(&doc.value(), "", firstError).list(versions, decodeVersion);
  if (firstError) return *firstError;
  return versions;
}

// A one-element JSON array of text, as the API's list filters take it.
std::string jsonTextArray(std::string_view value) {
  std::string out = "[\"";
  for (char c : value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"]";
}

std::string versionsURL(const std::string& apiBase, const std::string& project, const std::string& mc,
                        const std::string& loader) {
  return apiBase + "/project/" + pathSegmentEscape(project) + "/version?game_versions=" +
         queryEscape(jsonTextArray(mc)) + "&loaders=" + queryEscape(jsonTextArray(loader));
}

int typeRank(const std::string& type) {
  if (type == "release") return 0;
  if (type == "beta") return 1;
  return 2;
}

// Release before beta before anything else; within a rank the later publication (ISO-8601 sorts as text).
const mrVersion& newest(const std::vector<mrVersion>& versions) {
  return *std::min_element(versions.begin(), versions.end(), [](const mrVersion& a, const mrVersion& b) {
    const int ra = typeRank(a.VersionType), rb = typeRank(b.VersionType);
    if (ra != rb) return ra < rb;
    return a.DatePublish > b.DatePublish;
  });
}

const mrFile& mainFile(const mrVersion& v) {
  auto primary = std::find_if(v.Files.begin(), v.Files.end(), [](const mrFile& f) { return f.Primary; });
  return primary != v.Files.end() ? *primary : v.Files.front();
}

std::string digest(const mrFile& f, const std::string& algorithm) {
  auto it = f.Hashes.find(algorithm);
  return it == f.Hashes.end() ? "" : it->second;
}

File entryFor(const ModrinthDep& dep, const mrFile& file) {
  File f;
  f.Path = (dep.Dir.empty() ? std::string("mods") : dep.Dir) + "/" + file.Filename;
  f.URL = file.URL;
  f.Size = file.Size;
  f.Overwrite = dep.Overwrite.empty() ? std::string("always") : dep.Overwrite;
  // One digest is checked per file, so only the strongest offered is kept.
  f.SHA512 = digest(file, "sha512");
  if (f.SHA512.empty()) f.SHA1 = digest(file, "sha1");
  return f;
}

}  // namespace

Result<File> ResolveModrinth(const ModrinthDep& dep, const std::string& mc, const std::string& loader,
                             const std::string& apiBase, const LineSink& log) {
  auto body = fetchMetadata(versionsURL(apiBase, dep.Project, mc, loader), log);
  if (!body) {
    return withCause(format("필수 파일(%s) 정보를 가져오지 못했습니다. 잠시 후 다시 시도해 주세요.", dep.Project),
                     body.error());
  }
  return modrinthEntry(dep, body.value(), mc, loader);
}

Result<File> modrinthEntry(const ModrinthDep& dep, std::string_view answer, const std::string& mc,
                           const std::string& loader) {
  auto versions = decodeVersions(answer);
  if (!versions) {
    return withCause(format("필수 파일(%s) 정보가 올바르지 않습니다. 관리자에게 알려 주세요.", dep.Project),
                     versions.error());
  }
  if (versions.value().empty()) {
    return Error(format("필수 파일(%s)의 마크 %s / %s 용 버전이 아직 없습니다. 관리자에게 알려 주세요.",
                        dep.Project, mc, loader));
  }
  const mrVersion& v = newest(versions.value());
  if (v.Files.empty()) {
    return Error(format("필수 파일(%s %s)을 받을 수 없습니다. 관리자에게 알려 주세요.", dep.Project, v.VersionNum));
  }
  // The file name becomes one element of a path: a separator, a control character or a name Windows reads
  // differently ("a.jar.", "CON.jar") would name another file than the one checked.
  if (const mrFile& file = mainFile(v); !isOneFolderName(file.Filename) || !isWindowsSafeElement(file.Filename)) {
    return withCause(format("필수 파일(%s) 정보가 올바르지 않습니다. 관리자에게 알려 주세요.", dep.Project),
                     Error(format("filename %q is not one file name", file.Filename)));
  }
  return entryFor(dep, mainFile(v));
}

Result<void> Resolve(Manifest& m, const LineSink& log, const std::string& apiBase) {
  const std::string loader = asciiLower(m.Loader.Type);
  for (const ModrinthDep& d : m.Modrinth) {
    auto f = ResolveModrinth(d, m.Minecraft, loader, apiBase, log);
    if (!f) return f.error();
    log(format("  자동 해석 %s -> %s", d.Project, f.value().Path));
    m.Files.push_back(std::move(f.value()));
  }
  return checkDestinations(m.Files);  // a resolved file may land where a listed one does
}

}  // namespace tavoro
