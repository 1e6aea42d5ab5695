#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/subprocess.h"
#include "base/utf16_windows.h"
#include "base/win32.h"

namespace tavoro {
namespace {

// One argument as the C runtime's command-line parser reads it back: quoted when it is empty or has blanks or
// quotes; backslashes are only special before a quote, so those (and the ones before the closing quote) are
// doubled.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

std::wstring commandLine(const Command& command) {
  std::wstring line;
  appendQuoted(line, toWide(command.program));
  for (const auto& a : command.args) {
    line += L' ';
    appendQuoted(line, toWide(a));
  }
  return line;
}

// Windows orders names as if in upper case ("A_B" after "AB", since "_" lies between the two cases).
bool nameBefore(const std::string& a, const std::string& b) {
  auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return upper(x) < upper(y); });
}

// "NAME=VALUE\0…\0\0", sorted by name without regard to letter case as CreateProcessW documents.
std::wstring environmentBlock(const Command& command) {
  auto env = childEnvironment(currentEnvironment(), command.env);
  std::stable_sort(env.begin(), env.end(), [](const auto& a, const auto& b) { return nameBefore(a.first, b.first); });
  std::wstring block;
  for (const auto& [name, value] : env) {
    block += toWide(name + "=" + value);
    block += L'\0';
  }
  if (block.empty()) block += L'\0';
  block += L'\0';
  return block;
}

struct Pipe {
  UniqueHandle read, write;
};

constexpr DWORD kPipeBuffer = 1 << 16;

// Both ends are made inheritable, then the parent's end is taken back: only the handle list decides what the
// child gets.
Result<Pipe> makePipe() {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE r = nullptr, w = nullptr;
  // A roomy buffer, so the reader finds much in the pipe each time it looks rather than waiting often.
  if (!CreatePipe(&r, &w, &sa, kPipeBuffer)) return Error(lastErrorText("CreatePipe"));
  Pipe p{UniqueHandle(r), UniqueHandle(w)};
  if (!SetHandleInformation(p.read.get(), HANDLE_FLAG_INHERIT, 0)) return Error(lastErrorText("SetHandleInformation"));
  return p;
}

Result<UniqueHandle> openNullInput() {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  UniqueHandle h(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr));
  if (!h) return Error(lastErrorText("CreateFileW NUL"));
  return h;
}

// The attribute list that restricts inheritance to the given handles.
class HandleList {
 public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {}
  ~HandleList() {
    if (list_) DeleteProcThreadAttributeList(list_);
  }
  HandleList(const HandleList&) = delete;
  HandleList& operator=(const HandleList&) = delete;

  Result<LPPROC_THREAD_ATTRIBUTE_LIST> build() {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);  // fails by design, telling the size
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
      return Error(lastErrorText("InitializeProcThreadAttributeList"));
    list_ = list;
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                   handles_.size() * sizeof(HANDLE), nullptr, nullptr))
      return Error(lastErrorText("UpdateProcThreadAttribute"));
    return list;
  }

 private:
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// Reads a pipe until every writer has closed it (the pipe then reports ERROR_BROKEN_PIPE), or, once `ended`
// is set (the child has exited), until nothing more is waiting in it: a grandchild that inherited the write end
// (wine's console host, say) may hold it open for much longer, and all the child wrote is in the pipe by the
// time it has exited. A blocking read could not be given up, so the pipe is looked into first.
std::thread drain(UniqueHandle h, const std::atomic<bool>& ended, std::string& into) {
  return std::thread([h = std::move(h), &ended, &into] {
    std::vector<char> buf(kPipeBuffer);
    for (;;) {
      const bool childGone = ended.load();  // read before looking, so nothing written before the end is missed
      DWORD waiting = 0;
      if (!PeekNamedPipe(h.get(), nullptr, 0, nullptr, &waiting, nullptr)) return;
      if (waiting == 0) {
        if (childGone) return;
        Sleep(10);
        continue;
      }
      DWORD n = 0;
      if (!ReadFile(h.get(), buf.data(), std::min<DWORD>(waiting, kPipeBuffer), &n, nullptr) || n == 0) return;
      into.append(buf.data(), n);
    }
  });
}

}  // namespace

struct Process::Impl {
  UniqueHandle process;
  bool waited = false;
  Finished result;
  std::atomic<bool> ended{false};  // set once the child has exited, so the readers stop waiting for its pipes
  std::thread outReader, errReader;

  ~Impl() {
    if (!waited && process) {
      TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), INFINITE);
    }
    joinReaders();
  }

  void joinReaders() {
    ended = true;
    if (outReader.joinable()) outReader.join();
    if (errReader.joinable()) errReader.join();
  }
};

Process::Process(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Process::Process(Process&&) noexcept = default;
Process& Process::operator=(Process&&) noexcept = default;
Process::~Process() = default;

Result<Process> Process::start(const Command& command) {
  auto out = makePipe();
  if (!out) return out.error();
  auto err = makePipe();
  if (!err) return err.error();
  auto in = openNullInput();
  if (!in) return in.error();

  HandleList inherit({in.value().get(), out.value().write.get(), err.value().write.get()});
  auto list = inherit.build();
  if (!list) return list.error();

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = in.value().get();
  si.StartupInfo.hStdOutput = out.value().write.get();
  si.StartupInfo.hStdError = err.value().write.get();
  si.lpAttributeList = list.value();

  const std::wstring program = toWide(command.program);
  std::wstring line = commandLine(command);  // CreateProcessW may write into the command line
  std::wstring env = environmentBlock(command);
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT;
  if (command.noWindow) flags |= CREATE_NO_WINDOW;
  PROCESS_INFORMATION pi{};
  // The program by its full path as the application name: CreateProcessW then searches nothing.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, flags, env.data(), nullptr, &si.StartupInfo,
                      &pi))
    return Error(lastErrorText("CreateProcessW") + " (" + command.program + ")");
  const UniqueHandle thread(pi.hThread);

  auto impl = std::make_unique<Impl>();
  impl->process.reset(pi.hProcess);
  // The parent's copies of the child's ends must go, or the readers would never see the end of the output.
  out.value().write.reset();
  err.value().write.reset();
  impl->outReader = drain(std::move(out.value().read), impl->ended, impl->result.out);
  impl->errReader = drain(std::move(err.value().read), impl->ended, impl->result.err);
  return Process(std::move(impl));
}

Result<Finished> Process::wait(std::optional<std::chrono::milliseconds> limit) {
  Impl& p = *impl_;
  const DWORD ms = limit ? static_cast<DWORD>(std::min<long long>(limit->count(), INFINITE - 1)) : INFINITE;
  DWORD got = WaitForSingleObject(p.process.get(), ms);
  if (got == WAIT_TIMEOUT) {
    TerminateProcess(p.process.get(), 1);
    p.result.timedOut = true;
    got = WaitForSingleObject(p.process.get(), INFINITE);
  }
  if (got != WAIT_OBJECT_0) return Error(lastErrorText("WaitForSingleObject"));
  p.waited = true;
  DWORD code = 0;
  if (!GetExitCodeProcess(p.process.get(), &code)) return Error(lastErrorText("GetExitCodeProcess"));
  p.joinReaders();
  p.result.exitCode = static_cast<int>(code);
  return std::move(p.result);
}

// After the end the handle is still ours, so the call merely fails: no other process can be hit.
void Process::kill() { TerminateProcess(impl_->process.get(), 1); }

std::vector<std::pair<std::string, std::string>> currentEnvironment() {
  std::vector<std::pair<std::string, std::string>> env;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return env;
  for (const wchar_t* e = block; *e; e += std::wstring_view(e).size() + 1) {
    const std::string entry = toUTF8(e);
    // Names may begin with "=" (the per-drive current folders, "=C:=C:\…"): the separator comes after it.
    const std::size_t eq = entry.find('=', 1);
    if (eq == std::string::npos) continue;
    env.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
  }
  FreeEnvironmentStringsW(block);
  return env;
}

}  // namespace tavoro
