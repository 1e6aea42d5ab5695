#pragma once
// Install targets, the detector contract, the registry of detectors and the detection driver that orders what
// they find: usable targets, one notice per launcher without a usable profile, blocked profiles, the manual entry.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "remote/manifest.h"

namespace tavoro {

/// What a target stands for; the detection driver, the chooser and the summary go by it, never by a text or an
/// identifier.
enum class TargetKind {
  Usable,   ///< a profile or instance the server's mods can go into
  Blocked,  ///< a profile that can't take them; BlockedVersion and BlockedLoader say why
  Notice,   ///< a launcher without a usable profile, explained in Guide; shown, never installed into
  Manual,   ///< the entry that asks the player for a game folder
  Guide,    ///< a detector's word that its launcher holds no usable profile; the driver makes it the Notice
};

/// One place the server's mods can be installed into.
struct Target {
  /// The launcher's identifier ("vanilla", "prism", "manual", …), whatever the kind.
  std::string LauncherID;
  std::string LauncherName;
  std::string Label;
  std::string Root;
  std::string Note;
  /// Prepares the target and returns its game folder, or the player-facing reason it can't.
  std::function<Result<std::string>(const Manifest&)> Setup;
  /// The game folder Setup returns, worked out without writing anything (so that what the folder holds can be
  /// checked before anything changes); unset, or "", where only Setup can tell.
  std::function<std::string(const Manifest&)> GameDir;
  std::string ModsDir;
  TargetKind Kind = TargetKind::Usable;
  /// The row that creates a new profile or instance named after the manifest's profile name.
  bool CreatesNew = false;
  /// The note already names the profile's Minecraft version, so the chooser doesn't add it.
  bool NoteNamesVersion = false;
  std::string BlockedVersion;
  std::string BlockedLoader;
  std::string Guide;
  bool Recommended = false;
  /// Manifest paths that must not be written into this target, each with the reason; may be unset.
  std::function<std::map<std::string, std::string>(const Manifest&)> SkipFiles;
  std::string OptionsFile;
  /// The player's own options.txt that a fresh game folder of this row starts from (create-new rows); may be "".
  std::string PlayerOptions;
  /// Program file names of the launcher that must not run while Setup changes its files (it would write its own
  /// copy back over them); may be empty.
  std::vector<std::string> MustNotRun;
  std::vector<std::string> MirrorModsDirs;

  /// True for what can't be installed into: blocked profiles, notices and guides.
  bool disabled() const { return Kind != TargetKind::Usable && Kind != TargetKind::Manual; }
};

/// A detector of one launcher family.
class Launcher {
 public:
  virtual ~Launcher() = default;
  /// This launcher's targets; never fails (problems become detection notes or blocked targets).
  virtual std::vector<Target> Detect(const Manifest& m) = 0;
  virtual std::string DisplayName() const = 0;
  virtual std::string ID() const = 0;
};

/// The detectors in their fixed order, filled once at start-up.
extern std::vector<std::unique_ptr<Launcher>> registry;
/// Appends a detector to the registry.
void Register(std::unique_ptr<Launcher> launcher);
/// Fills the registry with every detector of this build, in the fixed order.
void registerLaunchers();

/// Notes that detectors leave for the log, in the order added.
extern std::vector<std::string> detectNotes;
void addDetectNote(std::string note);

/// Asks every detector of `detectors` and orders the result (usable, notices, blocked, manual).
std::vector<Target> DetectWith(const std::vector<std::unique_ptr<Launcher>>& detectors, const Manifest& m);
/// DetectWith over the registry.
std::vector<Target> DetectAll(const Manifest& m);

/// The notice for a detector without a usable target (or none), and its targets without the guide target.
struct NoticeResult {
  std::optional<Target> notice;
  std::vector<Target> targets;
};
NoticeResult launcherNotice(std::vector<Target> targets, const Manifest& m);

/// A disabled target for a profile that can't take the server's mods.
Target blockedTarget(const std::string& id, const std::string& name, const std::string& label,
                     const std::string& root, const Manifest& m, const std::string& version,
                     const std::string& loader);
/// The detection note for a profile shown as not installable: "<owner>의 [<label>]는 <reason>이라 설치 불가로
/// 표시합니다 (그대로 보존)", the particles fitted to the values; without a reason that part is left out.
std::string blockedProfileNote(const std::string& owner, const std::string& label, const std::string& reason);
/// The reason part of blockedProfileNote from a profile's Minecraft version and its loader as the launcher
/// writes it, or `shownLoader` where it writes none: "마크 1.20.1 / forge", leaving out what is empty.
std::string versionAndLoader(const std::string& version, const std::string& loader, const std::string& shownLoader);
/// The display name of a loader as a launcher writes it ("Fabric 없음" when there is none).
std::string loaderDisplay(const std::string& raw);
}  // namespace tavoro
