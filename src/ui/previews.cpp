#include "ui/previews.h"

#include <filesystem>

#include "base/paths.h"
#include "base/strutil.h"
#include "base/temp_file.h"
#include "base/textfmt.h"
#include "launchers/guides.h"
#include "launchers/launcher_manual.h"
#include "ui/choices.h"
#include "ui/chooser_window.h"
#include "ui/folder_window.h"
#include "ui/window_script.h"

namespace tavoro {
namespace {

const EnvEntries kScale2{{"TAVORO_SCALE", "2"}};

Target usable(const std::string& id, const std::string& name, const std::string& label, bool recommended = false) {
  Target t;
  t.LauncherID = id;
  t.LauncherName = name;
  t.Label = label;
  t.Recommended = recommended;
  return t;
}

Target createNew(const std::string& id, const std::string& name, const Manifest& m, bool recommended = false) {
  Target t = usable(id, name, "새로 만들기 (" + m.ProfileName + ")", recommended);
  t.CreatesNew = true;
  return t;
}

Target officialCreateNew(const Manifest& m) { return createNew("vanilla", "마인크래프트 공식 런처", m, true); }

Target manualTarget(const Manifest& m) { return manualLauncher().Detect(m).front(); }

// A PowerShell that ends well without drawing anything (a stub standing in for a missing one) must not pass
// for a picture, nor may a picture of an earlier run: each drawing removes the old picture first
// (clearPicture) and checks afterwards that there is one again.
void clearPicture(const std::string& path) { removeQuietly(path); }

Result<void> pictureSaved(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(fsPath(path), ec)) return {};
  return Error(format("그림을 저장하지 못했습니다: %s", path));
}

Result<void> chooserPicture(const std::string& folder, const std::string& file, const std::vector<Target>& list,
                            const Manifest& m, const EnvEntry& steer) {
  EnvEntries env = kScale2;
  env.push_back(steer);
  clearPicture(joinPath({folder, file}));
  const ChooseOutcome drawn = psChoose(kChooserTitle, kChooserPrompt, choiceItems(list, m),
                                       firstEnabled(list), joinPath({folder, file}), env);
  if (drawn.failed) return drawn.failed->error;
  return pictureSaved(joinPath({folder, file}));
}

}  // namespace

Manifest previewManifest() {
  Manifest m;
  m.Minecraft = "26.2";
  m.ProfileName = "타보로 26.2";
  m.Name = "타보로";
  return m;
}

std::vector<Target> previewFirstScreen(const Manifest& m) {
  return {usable("dawn", "Dawn (구 Feather)", "Tavoro"), officialCreateNew(m),
          blockedTarget("curseforge", "CurseForge", "월드에딧", "", m, "1.21.11", ""), manualTarget(m)};
}

std::vector<Target> previewLongList(const Manifest& m) {
  std::vector<Target> list;
  for (const char* label : {"타보로 26.2", "내 생존 월드", "친구랑 멀티", "셰이더 테스트"})
    list.push_back(usable("prism", "Prism Launcher", label));
  list.push_back(createNew("prism", "Prism Launcher", m));
  list.push_back(usable("vanilla", "마인크래프트 공식 런처", "타보로 26.2"));
  list.push_back(officialCreateNew(m));
  list.push_back(blockedTarget("prism", "Prism Launcher", "1.21.10", "", m, "1.21.10", ""));
  list.push_back(blockedTarget("prism", "Prism Launcher", "포지 모드팩", "", m, "26.2", "Forge"));
  list.push_back(blockedTarget("curseforge", "CurseForge", "월드에딧", "", m, "1.21.11", ""));
  list.push_back(manualTarget(m));
  return list;
}

std::vector<Target> previewNoFabric(const Manifest& m) {
  NoticeResult dawn = launcherNotice({blockedTarget("dawn", "Dawn (구 Feather)", "26.2", "", m, "26.2", "Fabric 없음"),
                                      blockedTarget("dawn", "Dawn (구 Feather)", "옛 서버", "", m, "1.21.11", "")},
                                     m);
  std::vector<Target> list{officialCreateNew(m)};
  if (dawn.notice) list.push_back(*dawn.notice);
  list.insert(list.end(), dawn.targets.begin(), dawn.targets.end());
  list.push_back(manualTarget(m));
  return list;
}

Result<void> savePreviews(const std::string& folder, const std::string& resultText) {
  if (auto made = createDirs(folder); !made) return made.error();
  const Manifest m = previewManifest();
  const std::vector<Target> first = previewFirstScreen(m), longList = previewLongList(m), noFabric = previewNoFabric(m);
  struct ChooserCase {
    const char* file;
    const std::vector<Target>& list;
    EnvEntry steer;
  };
  const ChooserCase chooserCases[] = {
      {"installer_preview.png", first, {"TAVORO_PREVIEW_GUIDE", joinPath({folder, "installer_preview_guide.png"})}},
      {"installer_preview_many_top.png", longList, {"TAVORO_PREVIEW_SCROLL", ""}},
      {"installer_preview_many_mid.png", longList, {"TAVORO_PREVIEW_SCROLL", "mid"}},
      {"installer_preview_many_end.png", longList, {"TAVORO_PREVIEW_SCROLL", "end"}},
      {"installer_preview_nofabric.png",
       noFabric,
       {"TAVORO_PREVIEW_GUIDE", joinPath({folder, "installer_preview_nofabric_guide.png"})}},
  };
  for (const auto& c : chooserCases)
    if (auto drawn = chooserPicture(folder, c.file, c.list, m, c.steer); !drawn) return drawn;

  if (auto drawn = previewProgress(joinPath({folder, "installer_preview_progress.png"}),
                                   "P|62|필요한 파일을 설치하고 있습니다\nmods/tavoro-clientinfo.jar", kScale2);
      !drawn)
    return drawn;
  if (auto drawn = previewProgress(joinPath({folder, "installer_preview_done.png"}), "D\n" + resultText, kScale2);
      !drawn)
    return drawn;

  EnvEntries folderEnv = kScale2;
  folderEnv.emplace_back("TAVORO_PREVIEW_TEXT", kExampleGameFolder);
  clearPicture(joinPath({folder, "installer_preview_manual.png"}));
  const FolderOutcome asked =
      psAskFolder(kChooserTitle, manualFolderPrompt(), joinPath({folder, "installer_preview_manual.png"}), folderEnv);
  if (asked.failed) return asked.failed->error;
  return pictureSaved(joinPath({folder, "installer_preview_manual.png"}));
}

Result<void> previewProgress(const std::string& output, const std::string& status, const EnvEntries& env) {
  auto statusFile = createTempFile("tavoro-status-*.txt");
  if (!statusFile) return statusFile.error();
  const RemoveOnExit cleanup{{statusFile.value()}};
  if (auto written = writeFile(statusFile.value(), status); !written) return written.error();
  clearPicture(output);
  const PSRun run = runWindowScript("tavoro-progress-*.ps1", progressScript(), env,
                                    {{"TAVORO_STATUS", statusFile.value()}, {"TAVORO_PREVIEW", output}},
                                    ScriptRun::plain);
  if (!run.failed) return pictureSaved(output);
  // PowerShell's own words say why the picture failed; they go with the error.
  std::string said = run.out + run.failed->stderrText;
  if (trim(said).empty()) return run.failed->error;
  return Error(format("%v: %s", run.failed->error, trim(said)));
}

}  // namespace tavoro
