#include "ui/pshost.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "base/log.h"
#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"
#include "embedded/icon.h"

namespace tavoro {
namespace {

std::uint64_t le16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint64_t le32(std::string_view b, std::size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }

// A temporary file holding `bytes`, or "" when there is nothing to hold or it can't be written.
std::string writeIconFile(std::string_view pattern, std::string_view bytes, IconEnv& out) {
  if (bytes.empty()) return "";
  auto path = createTempFile(pattern);
  if (!path) return "";
  if (!writeFile(path.value(), bytes)) {
    removeQuietly(path.value());
    return "";
  }
  out.created.push_back(path.value());
  return path.value();
}

}  // namespace

Result<std::string> writeTempScript(std::string_view pattern, std::string_view body) {
  auto path = createTempFile(pattern);
  if (!path) return path.error();
  // The BOM makes Windows PowerShell 5.1 read the script as UTF-8 rather than in the ANSI code page, which
  // would garble every Korean text in it.
  auto written = writeFile(path.value(), "\xEF\xBB\xBF" + std::string(body));
  if (!written) {
    removeQuietly(path.value());
    return written.error();
  }
  return path;
}

std::optional<std::string> largestICOPNG(std::string_view ico) {
  if (ico.size() < 6) return std::nullopt;
  std::optional<std::string> best;
  std::uint64_t bestWidth = 0;
  const std::uint64_t count = le16(ico, 4);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t entry = 6 + 16 * i;
    if (entry + 16 > ico.size()) break;
    const std::uint64_t size = le32(ico, entry + 8);
    const std::uint64_t offset = le32(ico, entry + 12);
    if (size == 0 || offset + size > ico.size()) continue;
    const std::uint64_t width = ico[entry] == 0 ? 256 : static_cast<unsigned char>(ico[entry]);
    if (width <= bestWidth) continue;
    const std::string_view image = ico.substr(offset, size);
    if (image.size() >= 4 && image.substr(0, 4) == "\x89PNG") {
      best = std::string(image);
      bestWidth = width;
    }
  }
  return best;
}

IconEnv iconEnv() { return iconEnv(embedded::icon); }

IconEnv iconEnv(std::string_view ico) {
  IconEnv out;
  const std::string icoPath = writeIconFile("tavoro-icon-*.ico", ico, out);
  const std::string png = largestICOPNG(ico).value_or("");
  const std::string pngPath = writeIconFile("tavoro-icon-*.png", png, out);
  out.env = {{"TAVORO_ICON", icoPath}, {"TAVORO_ICON_PNG", pngPath}};
  return out;
}

Result<Command> psCommand(const std::string& script, const EnvEntries& env) {
  const auto powershell = findPowerShell();
  if (!powershell) return Error(format("%s 찾지 못했습니다", withParticle(kPowerShell, "을")));
  Command c;
  c.program = *powershell;
  c.args = {"-NoProfile", "-ExecutionPolicy", "Bypass", "-STA", "-File", cleanPath(script)};
  // One entry per name, the later one kept, by the same name rule as the child's environment itself.
  for (const auto& entry : env) c.env = childEnvironment(c.env, {entry});
  c.noWindow = true;
  return c;
}

PSRun runWindowScript(std::string_view pattern, std::string_view body, const EnvEntries& leading,
                      const EnvEntries& trailing, ScriptRun how) {
  auto script = writeTempScript(pattern, body);
  if (!script) return {"", PSError{script.error(), ""}};
  IconEnv icons = iconEnv();
  RemoveOnExit cleanup{icons.created};
  cleanup.paths.push_back(script.value());
  EnvEntries env = leading;
  env.insert(env.end(), icons.env.begin(), icons.env.end());
  env.insert(env.end(), trailing.begin(), trailing.end());
  auto command = psCommand(script.value(), env);
  if (!command) return {"", PSError{command.error(), "", true}};
  return how == ScriptRun::window ? runPSWindow(command.value()) : runPS(command.value());
}

EnvEntries previewEntries(const std::string& previewPath, const EnvEntries& previewEnv) {
  if (previewPath.empty()) return {};
  EnvEntries env{{"TAVORO_PREVIEW", previewPath}};
  env.insert(env.end(), previewEnv.begin(), previewEnv.end());
  return env;
}

std::string psLastLine(std::string_view out) {
  const std::string all = trim(out);
  const std::size_t lf = all.rfind('\n');
  return trim(lf == std::string::npos ? std::string_view(all) : std::string_view(all).substr(lf + 1));
}

namespace {
std::atomic<bool> givenUp{false};
}  // namespace

bool psWindowsGivenUp() { return givenUp.load(); }

void giveUpPSWindows() {
  if (!givenUp.exchange(true) && appLog) appLog->log("  이후의 창은 모두 Windows 기본 창으로 보여 줍니다");
}

void forgetPSWindowsGivenUp() { givenUp = false; }

void logSystemFallback() {
  if (appLog) appLog->log("  대신 Windows 기본 창으로 보여 줍니다");
}

void logPSError(std::string_view what, const PSError& failure) {
  if (appLog) {
    appLog->log("[창 오류] %s 띄우지 못했습니다: %v", withParticle(what, "을"), failure.error);
    if (!failure.stderrText.empty()) appLog->log("  PowerShell 오류 출력: %s", failure.stderrText);
  }
  if (failure.blocked) giveUpPSWindows();
}

}  // namespace tavoro
