// A stand-in for powershell.exe in the process tests. What it does is read from the variable TAVORO_FAKE_PS:
// actions separated by ";", run in order:
//   args          each argument on its own line as "arg[N]=TEXT"
//   env:NAME      "NAME=VALUE" for every variable named NAME in any letter case, or "NAME unset"
//   out:TEXT      TEXT and a line feed on standard output
//   err:TEXT      TEXT and a line feed on standard error
//   big:N         N bytes to standard output and N to standard error, in alternating pieces
//   sleep:MS      waits MS milliseconds
//   argsfile:PATH the "args" lines into the file PATH instead (also a sign that it ran)
//   exit:N        ends with exit code N (the default is 0)
//   status:PATH   follows the progress status file named by TAVORO_STATUS as the window does, appending each
//                 distinct content it reads and a record separator (0x1E) to PATH, until a "D" or "F" record
//                 (or 20 seconds); nothing when TAVORO_STATUS is not set
//   shown         "1" into the file named by TAVORO_SHOWN, as a window does once it is on screen
//   result        "2" into that file, as the progress window does once its result page is on screen
//   when:NAME     the actions after it, up to the next "when:", run only when the variable NAME is set and not
//                 empty ("when:" alone runs everything again); one setting serves every window of a run
//   envlog:PATH   appends to PATH one line "NAME=VALUE" per TAVORO_* variable but TAVORO_FAKE_PS, sorted, line
//                 breaks in VALUE written as \n and \r, " [file]" after a value naming an existing file, then "script=PATH" for the -File argument
//                 (with " [file]" as well) and a line "---"
//   copy:NAME>PATH copies the file named by the variable NAME to PATH
//   runtag        this process's temporary-name tag and a line feed on standard output
//   linger:MS     starts a copy of itself that sleeps MS milliseconds with this one's standard output and error
//                 and does not wait for it: a grandchild holding the pipes of the process under test
//   picture       a PNG signature into the files named by TAVORO_PREVIEW and, when set, TAVORO_PREVIEW_GUIDE,
//                 as a window script saves its pictures

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/paths.h"
#include "base/platform.h"
#include "base/strutil.h"
#include "base/subprocess.h"
#include "base/temp_names.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdlib.h>
#else
#include <spawn.h>
#include <stdlib.h>
extern char** environ;
#endif

namespace {

void put(std::FILE* f, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), f);
  std::fflush(f);
}

void bigOutput(std::size_t n) {
  const std::string piece(4096, 'x');
  for (std::size_t done = 0; done < n; done += piece.size()) {
    const std::string part = piece.substr(0, std::min(piece.size(), n - done));
    put(stdout, part);
    put(stderr, part);
  }
}

// Polls faster than the window's 150 ms, so the tests see more of the records and any torn one.
void followStatus(const std::string& record) {
  const std::string status = tavoro::getEnv("TAVORO_STATUS").value_or("");
  if (status.empty()) return;  // started for something else than the progress window (ending the game, say)
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string seen, last;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(tavoro::fsPath(status), std::ios::binary);
    if (in) {
      const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      in.close();
      if (content != last) {
        last = content;
        seen += content + '\x1e';
        (void)tavoro::writeFile(record, seen);
        const std::string head = content.substr(0, content.find('\n'));
        if (head == "D" || head == "F") return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The copy inherits standard output and error as they are, as any program started without redirection does.
void linger(const std::string& ms) {
  const std::string self = tavoro::exePath();
  const std::string actions = "sleep:" + ms;
#ifdef _WIN32
  _putenv_s("TAVORO_FAKE_PS", actions.c_str());
  const std::wstring program(self.begin(), self.end());  // the build folder's path is plain ASCII
  _wspawnl(_P_NOWAIT, program.c_str(), program.c_str(), nullptr);
#else
  setenv("TAVORO_FAKE_PS", actions.c_str(), 1);
  pid_t pid = 0;
  char* argv[] = {const_cast<char*>(self.c_str()), nullptr};
  posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
#endif
}

bool exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(tavoro::fsPath(path), ec);
}

std::string fileMark(const std::string& path) { return exists(path) ? " [file]" : ""; }

// Line breaks in a value written as \n and \r, so each variable stays on its line.
std::string oneLine(const std::string& value) {
  std::string out;
  for (char c : value) out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
  return out;
}

void appendEnvLog(const std::vector<std::string>& args, const std::string& log) {
  std::vector<std::pair<std::string, std::string>> vars;
  for (const auto& [name, value] : tavoro::currentEnvironment())
    if (tavoro::startsWith(name, "TAVORO_") && name != "TAVORO_FAKE_PS") vars.emplace_back(name, value);
  std::sort(vars.begin(), vars.end());
  std::string lines;
  for (const auto& [name, value] : vars) lines += name + "=" + oneLine(value) + fileMark(value) + "\n";
  const auto file = std::find(args.begin(), args.end(), "-File");
  const std::string script = file != args.end() && file + 1 != args.end() ? *(file + 1) : "";
  lines += "script=" + script + fileMark(script) + "\n---\n";
  std::ofstream(tavoro::fsPath(log), std::ios::binary | std::ios::app) << lines;
}

void copyNamedFile(const std::string& fromTo) {
  const std::size_t arrow = fromTo.find('>');
  const std::string from = tavoro::getEnv(fromTo.substr(0, arrow)).value_or("");
  if (auto bytes = tavoro::readFile(from)) (void)tavoro::writeFile(fromTo.substr(arrow + 1), bytes.value());
}

void savePictures() {
  for (const char* name : {"TAVORO_PREVIEW", "TAVORO_PREVIEW_GUIDE"}) {
    const std::string path = tavoro::getEnv(name).value_or("");
    if (!path.empty()) (void)tavoro::writeFile(path, "\x89PNG\r\n\x1a\n");
  }
}

int run(const std::vector<std::string>& args, const std::string& actions) {
  bool active = true;
  std::size_t begin = 0;
  while (begin < actions.size()) {
    std::size_t end = actions.find(';', begin);
    if (end == std::string::npos) end = actions.size();
    const std::string action = actions.substr(begin, end - begin);
    begin = end + 1;
    const std::size_t colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : action.substr(colon + 1);
    if (verb == "when") {
      active = value.empty() || !tavoro::getEnv(value).value_or("").empty();
      continue;
    }
    if (!active) continue;
    if (verb == "args" || verb == "argsfile") {
      std::string lines;
      for (std::size_t i = 0; i < args.size(); ++i) lines += "arg[" + std::to_string(i) + "]=" + args[i] + "\n";
      if (verb == "args") put(stdout, lines);
      else (void)tavoro::writeFile(value, lines);
    } else if (verb == "env") {
      bool found = false;
      for (const auto& [name, v] : tavoro::currentEnvironment())
        if (tavoro::asciiLower(name) == tavoro::asciiLower(value)) {
          put(stdout, name + "=" + v + "\n");
          found = true;
        }
      if (!found) put(stdout, value + " unset\n");
    } else if (verb == "out") {
      put(stdout, value + "\n");
    } else if (verb == "err") {
      put(stderr, value + "\n");
    } else if (verb == "big") {
      bigOutput(std::stoul(value));
    } else if (verb == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(value)));
    } else if (verb == "shown" || verb == "result") {
      (void)tavoro::writeFile(tavoro::getEnv("TAVORO_SHOWN").value_or(""), verb == "shown" ? "1" : "2");
    } else if (verb == "status") {
      followStatus(value);
    } else if (verb == "envlog") {
      appendEnvLog(args, value);
    } else if (verb == "copy") {
      copyNamedFile(value);
    } else if (verb == "linger") {
      linger(value);
    } else if (verb == "runtag") {
      put(stdout, tavoro::runTag() + "\n");
    } else if (verb == "picture") {
      savePictures();
    } else if (verb == "exit") {
      return std::stoi(value);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Bytes as written: the tests compare line ends exactly.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  return run(tavoro::commandLineArgs(argc, argv), tavoro::getEnv("TAVORO_FAKE_PS").value_or(""));
}
