#include "app/crash.h"

#include <atomic>
#include <exception>

#include "ui/console.h"

namespace tavoro {
namespace {

UI* armedUI = nullptr;
logger* armedLog = nullptr;
std::atomic<bool> reporting{false};

// An exception nobody caught reaches here before any unwinding, so the call stack is still the thrower's.
void onTerminate() {
  std::string fault = "알 수 없는 예외";
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      fault = e.what();
    } catch (...) {
    }
  }
  reportCrash(fault, callStack());
}

}  // namespace

crashGuard::crashGuard(UI& ui, logger& lg) {
  armedUI = &ui;
  armedLog = &lg;
  std::set_terminate(onTerminate);
  installFaultHandlers();
}

crashGuard::~crashGuard() {
  armedUI = nullptr;
  armedLog = nullptr;
}

std::string crashMessage(const std::string& logPath) {
  const std::string where = logPath.empty() ? "설치 프로그램이 있는 폴더의 TavoroInstaller.log" : logPath;
  return "예상하지 못한 문제로 설치 프로그램을 종료합니다.\n\n아래 파일을 운영진에게 보내 주시면 원인을 확인하겠습니다.\n" +
         where;
}

void reportCrash(const std::string& fault, const std::string& stack) {
  if (reporting.exchange(true)) exitNow(kExitCrash);  // a second fault while reporting the first
  if (armedLog) armedLog->log("[충돌] %v\n%s", fault, stack);
  if (armedUI) armedUI->Error("설치 프로그램 오류", crashMessage(armedLog ? armedLog->path() : std::string()));
  if (armedLog) armedLog->close();
  restoreConsole();  // exitNow skips the exit handlers that would do it
  exitNow(kExitCrash);
}

}  // namespace tavoro
