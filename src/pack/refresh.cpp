#include "pack/refresh.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "base/atomic_file.h"
#include "base/hash.h"
#include "base/json_write.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "remote/manifest.h"
#include "remote/url_escape.h"

namespace tavoro {
namespace {

using document = nlohmann::json;

struct publishedFile {
  std::string sha512;
  std::uint64_t size = 0;
};

// Every regular file under `dir` by its relative "/" path, without the manifest and its signature when they
// lie inside the folder.
Result<std::map<std::string, publishedFile>> listFiles(const std::string& dir, const std::string& manifest) {
  if (!isDir(dir)) return Error("폴더가 없습니다: " + dir);
  const std::set<std::string> skipped{mustAbs(manifest), mustAbs(manifest + ".sig")};
  std::map<std::string, publishedFile> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(fsPath(dir), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string full = pathText(it->path());
    if (skipped.count(mustAbs(full))) continue;
    const std::string rel = slashedPath(pathText(std::filesystem::relative(it->path(), fsPath(dir), ec)));
    const auto digest = Hash{"sha512", ""}.sumFile(full);
    if (!digest) return withContext(full, digest.error());
    files[rel] = {digest.value(), static_cast<std::uint64_t>(it->file_size(ec))};
  }
  if (ec) return Error(dir + ": " + systemErrorText(ec));
  return files;
}

std::string withSlash(std::string base) {
  while (endsWith(base, "/")) base.pop_back();
  return base + "/";
}

std::string addressOf(const std::string& base, const std::string& rel) {
  std::string url = withSlash(base);
  for (std::size_t begin = 0; begin <= rel.size();) {
    const std::size_t end = std::min(rel.find('/', begin), rel.size());
    if (begin > 0) url += '/';
    url += pathSegmentEscape(rel.substr(begin, end - begin));
    begin = end + 1;
  }
  return url;
}

// The member of `entry` whose name is `name` in any letter case, as the installer reads it; null when none.
const document* memberOf(const document& entry, std::string_view name) {
  const document* found = nullptr;
  for (const auto& [key, value] : entry.items())
    if (asciiLower(key) == name) found = &value;
  return found;
}

std::string textOf(const document& entry, std::string_view name) {
  const document* v = memberOf(entry, name);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// The members refresh writes, in every letter case: the digests of older bytes would describe another file.
void dropComputed(document& entry) {
  static const std::set<std::string> computed{"path", "url", "sha512", "sha256", "sha1", "size", "mirrors"};
  for (auto it = entry.begin(); it != entry.end();) it = computed.count(asciiLower(it.key())) ? entry.erase(it) : ++it;
}

void fill(document& entry, const std::string& rel, const publishedFile& file, const refreshRequest& request) {
  dropComputed(entry);
  entry["path"] = rel;
  entry["url"] = addressOf(request.urlBase, rel);
  entry["sha512"] = file.sha512;
  entry["size"] = file.size;
  if (request.mirrorBases.empty()) return;
  document mirrors = document::array();
  for (const std::string& base : request.mirrorBases) mirrors.push_back(addressOf(base, rel));
  entry["mirrors"] = std::move(mirrors);
}

Result<document> readManifestJSON(const std::string& path) {
  const auto bytes = readFile(path);
  if (!bytes) return bytes.error();
  document doc = document::parse(bytes.value(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return Error(path + ": JSON 객체가 아닙니다");
  return doc;
}

Result<void> raiseSerial(document& doc) {
  document* serial = nullptr;
  for (auto& [key, value] : doc.items())
    if (asciiLower(key) == "serial") serial = &value;
  if (!serial || serial->is_null()) {
    doc["serial"] = 1;
    return {};
  }
  if (!serial->is_number_integer() || serial->get<std::int64_t>() < 0) return Error("serial 이 0 이상의 정수가 아닙니다");
  *serial = serial->get<std::int64_t>() + 1;
  return {};
}

}  // namespace

Result<void> refreshManifest(const refreshRequest& request, const LineSink& out) {
  auto doc = readManifestJSON(request.manifest);
  if (!doc) return doc.error();
  auto files = listFiles(request.dir, request.manifest);
  if (!files) return files.error();
  document& m = doc.value();
  document* entries = nullptr;
  for (auto& [key, value] : m.items())
    if (asciiLower(key) == "files") entries = &value;
  if (!entries || entries->is_null()) entries = &(m["files"] = document::array());
  if (!entries->is_array()) return Error("files 가 목록이 아닙니다");

  const std::string base = withSlash(request.urlBase);
  std::set<std::string> done;
  document kept = document::array();
  for (document& entry : *entries) {
    const std::string rel = entry.is_object() ? slashedPath(textOf(entry, "path")) : std::string();
    const auto file = files.value().find(rel);
    if (file != files.value().end() && !done.count(rel)) {
      fill(entry, rel, file->second, request);
      done.insert(rel);
      out("  갱신 " + rel);
    } else if (entry.is_object() && startsWith(textOf(entry, "url"), base)) {
      out("  삭제 " + rel);
      continue;
    }
    kept.push_back(std::move(entry));
  }
  for (const auto& [rel, file] : files.value()) {
    if (done.count(rel)) continue;
    document entry = document::object();
    fill(entry, rel, file, request);
    kept.push_back(std::move(entry));
    out("  추가 " + rel);
  }
  *entries = std::move(kept);
  if (auto ok = raiseSerial(m); !ok) return ok.error();

  if (auto ok = writeFileAtomic(request.manifest, json::indentedText(m), ".tmp"); !ok) return ok.error();
  const auto back = readFile(request.manifest);
  if (!back) return back.error();
  const auto parsed = ParseManifest(back.value());
  if (!parsed) return withContext(request.manifest + " 을 다시 읽지 못했습니다", parsed.error());
  out(format("파일 %d개, serial %d: %s", files.value().size(), parsed.value().Serial, request.manifest));
  return {};
}

}  // namespace tavoro
