/*
 * Turns UTF-8 file names into file-system paths and back, and does lexical path arithmetic, folder
 * creation and whole-file reading and writing with messages a player can read. Text goes through
 * cleanPath for its shape and through fsPath just before a std::filesystem or stream call.
 * joinPath, parentDir, baseName and mustAbs all rest on cleanPath, and the loops in refusalOf and
 * makeDirs climb with parentDir until it returns its own argument. After a failed write, a caller
 * hands the error code to refusalError while the disk still shows the cause, since refusalOf looks
 * at the disk before it looks at the code. No state is kept between calls.
 */
#include "base/paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <vector>

#include "base/platform.h"
#include "base/strutil.h"
#include "base/textfmt.h"

#ifdef _WIN32
#include "base/utf16_windows.h"
#endif

namespace tavoro {
namespace {

// A backslash separates only on Windows; elsewhere it is an ordinary character in a file name and
// must survive cleaning.
bool isSep(char c) { return c == '/' || (pathSeparator() == '\\' && c == '\\'); }

// Length of the volume name at the start of a Windows path ("C:" or "\\host\share"); 0 elsewhere.
std::size_t volumeLength(std::string_view p) {
  if (pathSeparator() != '\\') return 0;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) return 2;
  // The third character must not be a separator, so "\\\x" has no volume. In "\\nas\games\mods"
  // the host ends at index 5 and the share at 11, so the volume is the first 11 characters. With
  // the share or its end missing, the whole text is the volume.
  if (p.size() >= 3 && isSep(p[0]) && isSep(p[1]) && !isSep(p[2])) {
    std::size_t i = p.find_first_of("/\\", 2);  // end of the host
    if (i == std::string_view::npos) return p.size();
    i = p.find_first_of("/\\", i + 1);  // end of the share
    return i == std::string_view::npos ? p.size() : i;
  }
  return 0;
}

// The system reads a path only up to its first NUL, so "options.txt\0x" would reach options.txt: such a path is
// refused here as well as where the names come in.
Result<void> noNul(std::string_view op, std::string_view path) {
  if (path.find('\0') == std::string_view::npos) return {};
  return Error(format("%s %q: 경로에 NUL 문자가 있습니다", op, path));
}

}  // namespace

char pathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::filesystem::path fsPath(std::string_view utf8) {
#ifdef _WIN32
  return std::filesystem::path(winPath(utf8));  // the extended-length form for long paths
#else
  // std::filesystem reads char8_t text as UTF-8 whatever the locale; plain char would be taken in
  // the native narrow encoding.
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
#endif
}

std::string pathText(const std::filesystem::path& path) {
#ifdef _WIN32
  return fromWinPath(path.native());
#else
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#endif
}

// Builds the result element by element in `out`, using it as a stack that ".." pops. The volume is
// split off first, so no ".." can remove a drive or a share. Nothing is looked up on disk, so a
// link before ".." is not followed.
std::string cleanPath(std::string_view path) {
  const char sep = pathSeparator();
  const std::size_t vol = volumeLength(path);
  std::string volume(path.substr(0, vol));
  for (auto& c : volume) if (isSep(c)) c = sep;
  const std::string_view rest = path.substr(vol);
  const bool rooted = !rest.empty() && isSep(rest[0]);

  std::string out;
  // Everything in `out` before this index is fixed: the root separator, or the leading ".."
  // elements of a relative path. "a/../../b" pops "a", then keeps "..", sets this to 2 and ends as
  // "../b".
  std::size_t dotdot = 0;  // where ".." can no longer climb
  if (rooted) {
    out += sep;
    dotdot = 1;
  }
  for (std::size_t r = 0, n = rest.size(); r < n;) {
    std::size_t end = r;
    while (end < n && !isSep(rest[end])) ++end;
    const std::string_view elem = rest.substr(r, end - r);
    r = end + 1;
    if (elem.empty() || elem == ".") continue;
    if (elem == "..") {
      // Cuts the last element with the separator before it, but never goes below dotdot. At the
      // root nothing is left to cut and the ".." is dropped, so "/a/../../b" gives "/b".
      if (out.size() > dotdot) {
        std::size_t w = out.size() - 1;
        while (w > dotdot && out[w] != sep) --w;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out += sep;
        out += "..";
        dotdot = out.size();
      }
      continue;
    }
    // A rooted `out` already begins with its separator, so the first element needs none; without
    // this test "/a" would come out as "//a".
    if (out.size() > (rooted ? 1u : 0u)) out += sep;
    out += elem;
  }
  if (out.empty() && volume.size() <= 2) out = ".";  // "C:" becomes "C:.", a bare UNC share stays as it is
  return volume + out;
}

std::string joinPath(std::initializer_list<std::string_view> elements) {
  std::string joined;
  for (auto e : elements) {
    if (e.empty()) continue;
    // Added even when the text so far ends in a separator or the next element starts with one;
    // cleanPath folds the run, so "a" and "/etc" give "a/etc".
    if (!joined.empty()) joined += pathSeparator();
    joined += e;
  }
  return joined.empty() ? std::string() : cleanPath(joined);
}

std::string parentDir(std::string_view path) {
  const std::size_t vol = volumeLength(path);
  // Stops just after the last separator and leaves the rest to cleanPath: "mods/a.jar" gives
  // "mods/", then "mods". The separator must stay in the cut, or "/a" would give "." instead of
  // "/". A root and "." are their own parents, which ends the climbing loops. A trailing separator
  // counts as the last one, so "a/b/" gives "a/b".
  std::size_t i = path.size();
  while (i > vol && !isSep(path[i - 1])) --i;
  return cleanPath(path.substr(0, i));
}

std::string baseName(std::string_view path) {
  const std::string clean = cleanPath(path);
  const std::size_t vol = volumeLength(clean);
  const std::size_t last = clean.rfind(pathSeparator());
  // A separator inside the volume doesn't count: "C:x" gives "x", and a bare "\\host\share" gives
  // an empty name.
  if (last == std::string::npos || last < vol) return clean.substr(vol);
  if (last + 1 == clean.size()) return std::string(1, pathSeparator());  // the root itself
  return clean.substr(last + 1);
}

std::string systemErrorText(const std::error_code& ec) {
#ifdef _WIN32
  // Only Windows system codes go to systemMessage; errno values in the generic category keep the
  // library's text.
  if (ec.category() == std::system_category()) return systemMessage(static_cast<unsigned long>(ec.value()));
#endif
  return ec.message();
}

fileRefusal refusalOf(const std::error_code& ec, const std::string& path) {
  if (isDir(path)) return fileRefusal::folderInTheWay;
  // Climbs to the nearest ancestor that exists and judges only that one: if "a" is a file, writing
  // "a/b/c" fails because of "a", though "a/b" is simply missing.
  for (std::string dir = parentDir(path); parentDir(dir) != dir; dir = parentDir(dir))
    if (exists(dir)) {
      if (!isDir(dir)) return fileRefusal::fileInTheWay;
      break;
    }
  const fileErrorMeaning meaning = meaningOf(ec);
  if (meaning.held) return fileRefusal::heldOpen;
  if (meaning.full) return fileRefusal::noSpace;
  if (!meaning.denied) return fileRefusal::other;
  // Denied access on Windows is ambiguous. A file that exists without the read-only attribute
  // counts as held open; a read-only or missing one, for which fileMode has no write bit or no
  // value, counts as noPermission.
  const auto mode = fileMode(path);
  const bool writable = mode && (*mode & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
  return pathSeparator() == '\\' && writable ? fileRefusal::heldOpen : fileRefusal::noPermission;
}

Error refusalError(const std::string& shown, const std::error_code& ec, const std::string& path) {
  switch (refusalOf(ec, path)) {
    case fileRefusal::folderInTheWay: return Error(shown + ": 같은 이름의 폴더가 있습니다");
    case fileRefusal::fileInTheWay: return Error(shown + ": 같은 이름의 파일이 있습니다");
    case fileRefusal::noPermission: return Error(shown + ": 쓰기 권한이 없습니다");
    case fileRefusal::noSpace: return Error(shown + ": 디스크 공간이 부족합니다");
    case fileRefusal::heldOpen:
      return Error(format("다른 프로그램이 쓰고 있는 파일이라 바꾸지 못했습니다: %s\n마인크래프트와 런처를 모두 닫은 뒤 다시 "
                          "실행해 주세요.",
                          shown));
    case fileRefusal::other: break;
  }
  return Error(shown + ": " + systemErrorText(ec));
}

// The share is the part of a UNC path up to its fourth separator: "\\host\share".
Result<void> reachShare(const std::string& dir) {
  const std::string abs = mustAbs(dir);
  if (pathSeparator() != '\\' || abs.rfind("\\\\", 0) != 0) return {};
  // mustAbs has already turned every separator into a backslash. For "\\nas\games\mc" host is 5
  // and share is 11, so "\\nas\games" is tested; without a fourth separator share is npos and
  // substr takes the whole path.
  const std::size_t host = abs.find('\\', 2);
  const std::size_t share = host == std::string::npos ? host : abs.find('\\', host + 1);
  if (isDir(abs.substr(0, share))) return {};
  return Error(format("게임 폴더에 연결하지 못했습니다: %s\n네트워크 폴더가 열려 있는지 확인해 주세요.", abs));
}

// One folder at a time, from the deepest that exists: std::filesystem::create_directories walks the parents
// of the extended-length form by its own path algebra, which MinGW's libstdc++ gets wrong.
std::error_code makeDirs(const std::string& dir) {
  if (dir.find('\0') != std::string::npos) return std::make_error_code(std::errc::invalid_argument);
  std::vector<std::string> missing;
  // Collected deepest first and created in reverse, since a folder needs its parent. With only
  // "/a" present, "/a/b/c" collects "/a/b/c" and "/a/b", then creates "/a/b" first.
  for (std::string d = cleanPath(dir); !isDir(d) && parentDir(d) != d; d = parentDir(d)) missing.push_back(d);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::error_code ec;
    // create_directory also returns false when the folder already exists, so isDir decides: a
    // folder that another process made in the meantime is no failure. When there is no code to
    // pass on, file_exists stands in, because an empty code would read as success.
    if (!std::filesystem::create_directory(fsPath(*it), ec) && !isDir(*it))
      return ec ? ec : std::make_error_code(std::errc::file_exists);
  }
  return {};
}

Result<void> createDirs(const std::string& dir) {
  if (auto ok = noNul("mkdir", dir); !ok) return ok;
  if (const std::error_code ec = makeDirs(dir)) return Error("mkdir " + dir + ": " + systemErrorText(ec));
  return {};
}

Result<std::string> readFile(const std::string& path) {
  if (auto ok = noNul("read", path); !ok) return ok.error();
  std::error_code ec;
  // Tested before opening, because some systems let a folder be opened for reading and fail only
  // at the read.
  if (std::filesystem::is_directory(fsPath(path), ec))
    return Error("read " + path + ": " + systemErrorText(std::make_error_code(std::errc::is_a_directory)));
  std::ifstream in(fsPath(path), std::ios::binary);
  if (!in) return Error("open " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
  std::string bytes;
  // The last, short read sets the fail state yet still delivers bytes, hence the test of gcount as
  // well. A file of 150000 bytes comes as two full blocks of 65536 and a failing read of 18928;
  // the next read delivers 0 and ends the loop.
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) bytes.append(buf, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return Error("read " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
  return bytes;
}

Result<std::optional<std::string>> readFileIfExists(const std::string& path) {
  if (auto ok = noNul("read", path); !ok) return ok.error();
  std::error_code ec;
  const auto st = std::filesystem::status(fsPath(path), ec);
  // The type must be tested before ec, because the library can set ec for a missing path too, and
  // that would turn "nothing there" into an error.
  if (st.type() == std::filesystem::file_type::not_found) return std::optional<std::string>();
  if (ec) return Error("stat " + path + ": " + systemErrorText(ec));
  auto bytes = readFile(path);
  if (!bytes) return bytes.error();
  return std::optional<std::string>(std::move(bytes.value()));
}

Result<void> writeFile(const std::string& path, std::string_view bytes) {
  if (auto ok = noNul("open", path); !ok) return ok;
  {
    std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return Error("open " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only here, so the stream is tested after closing; testing
    // it earlier could miss a full disk. The file must also be closed before removeQuietly, as
    // Windows doesn't delete one that is open this way.
    out.close();
    if (out) return {};
  }
  removeQuietly(path);
  return Error("write " + path + ": " + systemErrorText(std::error_code(errno, std::generic_category())));
}

Result<void> replaceFile(const std::string& from, const std::string& to) {
  if (auto ok = noNul("rename", from); !ok) return ok;
  if (auto ok = noNul("rename", to); !ok) return ok;
  if (const std::error_code ec = renameOver(from, to)) return Error("rename " + from + " " + to + ": " + systemErrorText(ec));
  return {};
}

void removeQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(fsPath(path), ignored);
}

bool isDir(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(fsPath(path), ec);
}

bool exists(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(fsPath(path), ec);
  return !ec && std::filesystem::exists(st);
}

std::size_t deviceNameStem(std::string_view element) {
  // Stays 0 unless a reserved name starts the element, and even then what follows decides:
  // "console" gives 0 because of the "s", while "nul .txt" gives 3.
  std::size_t stem = 0;
  const std::string head = asciiLower(element.substr(0, 3));
  if (head == "con" || head == "prn" || head == "aux" || head == "nul") {
    stem = 3;
  } else if (head == "com" || head == "lpt") {
    const std::string_view digit = element.substr(3);
    if (!digit.empty() && digit[0] >= '0' && digit[0] <= '9') stem = 4;
    // Each superscript digit takes two bytes in UTF-8, so the stem is 5 bytes long; safeName
    // inserts at that byte offset and must not split the character.
    for (std::string_view superscript : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
      if (digit.substr(0, superscript.size()) == superscript) stem = 3 + superscript.size();
  }
  if (stem == 0) return 0;
  // The system drops what follows the first dot, then trailing blanks, before it compares the name.
  const std::size_t rest = element.find_first_not_of(' ', stem);
  return rest == std::string_view::npos || element[rest] == '.' ? stem : 0;
}

std::string safeName(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t control = controlCharAt(text, i); control > 0) {
      out += '_';
      // The loop adds the last 1 itself, so a control character of several bytes becomes a single
      // "_".
      i += control - 1;
    } else {
      out += std::string_view("/\\:*?\"<>|").find(text[i]) != std::string_view::npos ? '_' : text[i];
    }
  }
  // Windows drops trailing dots and blanks, so "a. ." would be the folder "a" (and "." or ".." the parent).
  out = trim(out);
  // For text made only of dots and blanks the search gives npos, and npos + 1 wraps to 0, so
  // everything is erased and the fall-back name below applies.
  out.erase(out.find_last_not_of(". ") + 1);
  // Done after the trimming, which can bring a device name to the front: " con. " is first cut to
  // "con" and then becomes "con_".
  if (const std::size_t stem = deviceNameStem(out); stem > 0) out.insert(stem, "_");
  return out.empty() ? "tavoro" : out;
}

bool isOneFolderName(const std::string& name) {
  // Both separators are refused on every system, unlike in isSep, so the answer for a name doesn't
  // depend on the platform.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         !hasControlChar(name);
}

std::string mustAbs(const std::string& path) {
  const std::string abs = absoluteText(path);
  return abs.empty() ? path : cleanPath(abs);
}

}  // namespace tavoro
