// The launcher's profile files: lenient reading for detection, and the update that adds the server's profile
// while keeping everything else the launcher (or the player) wrote.

#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/atomic_file.h"
#include "base/json_write.h"
#include "base/lenient_json.h"
#include "base/paths.h"
#include "base/set_aside.h"
#include "launchers/launcher_vanilla.h"

namespace tavoro {
namespace {

// "2024-06-15T12:30:45.123Z", the form the launcher itself writes.
std::string utcMillis(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(t);
  const auto day = floor<days>(ms);
  const year_month_day date(day);
  const hh_mm_ss time(ms - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

constexpr const char* kUnreadable =
    "런처의 프로필 파일을 읽지 못해 그대로 두었습니다. 파일 권한을 확인한 뒤 다시 시도해 주세요.";
constexpr const char* kNotSetAside =
    "런처의 프로필 파일이 손상되었는데 따로 옮겨 두지 못해 그대로 두었습니다. 디스크 공간과 권한을 확인해 주세요.";

// What the profile entry says; "created" is added only to a new entry.
struct profileEntry {
  std::string key, name, versionID, gameDir, now;
};

// The player's profiles are never lost: a file that can't be read is left alone, and a broken one is only
// replaced once a copy of it is kept under another name.
Result<void> upsertFile(const std::string& path, const profileEntry& e, std::chrono::system_clock::time_point now) {
  auto bytes = readFileIfExists(path);
  if (!bytes) return withCause(kUnreadable, bytes.error());
  nlohmann::json doc = nlohmann::json::object();
  if (bytes.value()) {
    auto parsed = json::parse(*bytes.value());
    if (parsed && parsed.value().is_object()) doc = parsed.value();
    else if (auto aside = setAsideBroken(path, now); !aside) return withCause(kNotSetAside, aside.error());
  }

  nlohmann::json& profiles = doc["profiles"];
  if (!profiles.is_object()) profiles = nlohmann::json::object();
  nlohmann::json& entry = profiles[e.key];
  if (!entry.is_object()) entry = nlohmann::json{{"created", e.now}};
  entry["name"] = e.name;
  entry["type"] = "custom";
  entry["lastVersionId"] = e.versionID;
  entry["gameDir"] = e.gameDir;
  entry["lastUsed"] = e.now;
  if (!doc.contains("version")) doc["version"] = 3;

  // The launcher may be reading the file right now: it must only ever see the old or the new whole text.
  return writeFileAtomic(path, json::indentedText(doc), ".tmp");
}

}  // namespace

vanillaProfiles readVanillaProfiles(const std::string& path) {
  vanillaProfiles out;
  auto bytes = readFileIfExists(path);
  if (!bytes || !bytes.value()) return out;
  // Decoding errors don't matter here: whatever profiles the lenient decoder could fill are offered.
  (void)json::decodeBytes(*bytes.value(), [&](json::ObjectReader& r) {
    r.map("profiles", out.Profiles, [](json::ObjectReader& p, vanillaProfile& v) {
      p.text("name", v.Name);
      p.text("type", v.Type);
      p.text("lastVersionId", v.LastVersionID);
      p.text("gameDir", v.GameDir);
    });
  });
  return out;
}

Result<void> vanillaLauncher::upsertProfile(const std::string& root, const Manifest& m, const std::string& versionID,
                                            const std::string& gameDir) const {
  const auto now = now_();
  const profileEntry entry{"tavoro-" + safeName(m.ProfileName), m.ProfileName, versionID, gameDir, utcMillis(now)};
  if (auto saved = upsertFile(joinPath({root, kVanillaProfilesFile}), entry, now); !saved) return saved;
  // The Store build reads only its own file; a profile missing there would be invisible to its players.
  const std::string store = joinPath({root, kStoreProfilesFile});
  if (!exists(store)) return {};
  return upsertFile(store, entry, now);
}

}  // namespace tavoro
