#pragma once
// File names are UTF-8 text everywhere in the program; these helpers are the only places that turn them into
// std::filesystem paths and back, and the only way untrusted names are joined.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result.h"

namespace tavoro {

/// The platform's path separator: '\\' on Windows, '/' elsewhere.
char pathSeparator();

/// A filesystem path built from UTF-8 text (never through the ANSI code page); on Windows a long one in the
/// extended-length form, so it works past 260 characters.
std::filesystem::path fsPath(std::string_view utf8);

/// The UTF-8 text of a filesystem path (on Windows without the extended-length prefix).
std::string pathText(const std::filesystem::path& path);

/// The path in lexically cleaned form: separators unified (on Windows "/" becomes "\\"), duplicates dropped,
/// "." removed and ".." resolved against the element before it; an empty path gives ".".
std::string cleanPath(std::string_view path);

/// The elements joined with the platform separator and cleaned. An absolute later element does not replace the
/// earlier ones, so joining untrusted text keeps it under the first element unless it climbs with "..".
std::string joinPath(std::initializer_list<std::string_view> elements);

/// The folder part of a path: everything before the last separator, cleaned ("." when there is none).
std::string parentDir(std::string_view path);

/// The last element of a path after cleaning ("." for an empty path, the separator for the root).
std::string baseName(std::string_view path);

/// The player-facing text of a system error code, in UTF-8.
std::string systemErrorText(const std::error_code& ec);

/// Why the file system refused to put a file at a path, in terms the player can act on.
enum class fileRefusal { other, folderInTheWay, fileInTheWay, noPermission, noSpace, heldOpen };

/// What the error `ec` of writing the file `path` means, judged by the disk first (a folder at the path, a file
/// where one of its folders must be), then by the code; access denied to an existing file that is not read-only
/// counts as held open on Windows, where that is what a running game causes.
fileRefusal refusalOf(const std::error_code& ec, const std::string& path);

/// The player's text for a failed write of the file `path`, named `shown`: "SHOWN: 같은 이름의 폴더가 있습니다" and
/// the like, the held-file text for heldOpen, and "SHOWN: system text" when the code means nothing else.
Error refusalError(const std::string& shown, const std::error_code& ec, const std::string& path);

/// Fails with "게임 폴더에 연결하지 못했습니다: DIR\n네트워크 폴더가 열려 있는지 확인해 주세요." when `dir` lies on a
/// network share ("\\host\share\...", Windows only) that can't be reached; succeeds for every other folder.
Result<void> reachShare(const std::string& dir);

/// Creates the folder and every missing parent (rwxr-xr-x); the system's error, or none.
std::error_code makeDirs(const std::string& dir);
/// makeDirs; fails with "mkdir DIR: system text".
Result<void> createDirs(const std::string& dir);

/// The whole content of a file; fails with the system's text, also for a folder.
Result<std::string> readFile(const std::string& path);

/// readFile, but nothing (no error) when nothing is at the path: a file that is there and can't be read stays an
/// error, so a caller never writes over what it could not read.
Result<std::optional<std::string>> readFileIfExists(const std::string& path);

/// Writes `bytes` to `path`, creating or truncating it (rw-r--r--); a failed write removes the partial file.
Result<void> writeFile(const std::string& path, std::string_view bytes);

/// Renames `from` over `to`, replacing an existing file in one step.
Result<void> replaceFile(const std::string& from, const std::string& to);

/// Deletes the file or empty folder at `path` and ignores every error, for tidying up where a name already gone
/// or still held open changes nothing the caller could act on.
void removeQuietly(const std::string& path);

/// True when the path exists and is a folder (links followed).
bool isDir(const std::string& path);
/// True when the path's status can be read (a file or a folder).
bool exists(const std::string& path);
/// The length of the reserved device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, also with ¹ ² ³; any letter
/// case) that `element` is on Windows, alone or before blanks and a dot ("CON.jar", "nul.tar.gz"); 0 for any
/// other element.
std::size_t deviceNameStem(std::string_view element);
/// The text as one folder name that Windows reads as written: / \ : * ? " < > | and control characters turned
/// into "_", leading blanks and trailing dots and blanks dropped, and "_" put after a device name's stem
/// ("CON" gives "CON_", "com1.x" gives "com1_.x"); "tavoro" when nothing is left.
std::string safeName(const std::string& text);
/// True when the text, read from a launcher's files, names exactly one folder inside another: not empty, not "."
/// or "..", without a separator or a control character (a NUL would end the name early, "..\0" being "..").
bool isOneFolderName(const std::string& name);
/// The absolute, cleaned form of the path; the path unchanged when that fails.
std::string mustAbs(const std::string& path);

}  // namespace tavoro
