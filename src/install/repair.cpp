#include "install/repair.h"

#include <filesystem>

#include "base/paths.h"
#include "base/textfmt.h"
#include "install/servers.h"
#include "remote/download.h"

namespace tavoro {
namespace {

// The report's lines go into the log unchanged, after the summary line the caller wrote.
void logLines(const verifyReport& r, logger& lg) {
  for (const auto& line : r.Lines) lg.line(line);
}

bool redownload(const verifyProblem& p, const LineSink& log) {
  if (!p.File) return false;
  if (auto got = downloadTo(p.File->URL, p.Dest, p.File->hash(), log, p.File->Mirrors); !got) {
    log(format("  다시 받기 실패 %s: %v", p.Path, got.error()));
    return false;
  }
  log(format("  다시 받음 %s", p.Path));
  return true;
}

bool removeStray(const verifyProblem& p, const LineSink& log) {
  std::error_code ec;
  std::filesystem::remove(fsPath(p.Dest), ec);  // a file or an empty folder
  if (ec) {
    log(format("  지우기 실패 %s: %v", p.Path, systemErrorText(ec)));
    return false;
  }
  log(format("  지움 %s (%s)", p.Path, p.Detail));
  return true;
}

}  // namespace

int repairProblems(const Manifest& m, const std::string& gameDir, const std::vector<verifyProblem>& problems,
                   const LineSink& log) {
  int repaired = 0;
  bool serverDone = false;
  for (const auto& p : problems) {
    switch (p.Kind) {
      case problemKind::missing:
      case problemKind::size:
      case problemKind::hash:
        repaired += redownload(p, log);
        break;
      case problemKind::loader:
      case problemKind::duplicate:
        repaired += removeStray(p, log);
        break;
      case problemKind::server:
        if (serverDone || !m.Server) break;
        serverDone = true;  // one write puts the entry in; a second would only rewrite the file
        repaired += EnsureServerEntry(gameDir, m.Server->Name, m.Server->Address, log).written;
        break;
    }
  }
  return repaired;
}

Result<int> verifyInstall(const Manifest& m, const std::string& gameDir, const std::string& modsDir,
                          const std::set<std::string>& written, const SkipMap& skip, logger& lg) {
  const verifyReport first = Verify(m, gameDir, modsDir, written, skip);
  lg.log("설치 확인: 파일 %d개 확인 / 대상 아님 %d개 / 문제 %d개", first.Checked, first.Skipped, first.Problems.size());
  logLines(first, lg);
  if (first.ok()) return first.Checked;

  lg.log("어긋난 파일을 한 번 더 맞추는 중...");
  repairProblems(m, gameDir, first.Problems, lg.sink());

  const verifyReport again = Verify(m, gameDir, modsDir, written, skip);
  lg.log("다시 확인: 파일 %d개 확인 / 문제 %d개", again.Checked, again.Problems.size());
  logLines(again, lg);
  if (again.ok()) return again.Checked;
  return Error(verifyFailMessage(again.Problems));
}

std::string verifyFailMessage(const std::vector<verifyProblem>& problems) {
  constexpr std::size_t kListed = 8;
  std::string text = "설치는 진행되었으나 확인 결과 일부 파일이 올바르지 않습니다.\n\n";
  for (std::size_t i = 0; i < problems.size() && i < kListed; ++i)
    text += format("- %s: %s\n", problems[i].Path, problems[i].Detail);
  if (problems.size() > kListed) text += format("외 %d개\n", problems.size() - kListed);
  text +=
      "\n자동으로 한 번 더 내려받았으나 해결되지 않았습니다.\n\n"
      "확인해 주세요\n"
      "- 백신 프로그램이 파일을 격리했을 수 있습니다. 백신의 격리함을 확인해 주세요\n"
      "- 런처가 켜져 있으면 파일을 바꾸거나 지울 수 있습니다. 런처를 닫고 다시 실행해 주세요\n"
      "- 폴더에 쓰기 권한이 없거나 디스크 공간이 부족할 수 있습니다";
  return text;
}

}  // namespace tavoro
