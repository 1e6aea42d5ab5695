#pragma once
// Process-level and file-system facts that differ between Windows and other systems.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace tavoro {

/// The command-line arguments after the program name, as UTF-8 (on Windows read from GetCommandLineW).
std::vector<std::string> commandLineArgs(int argc, char** argv);

/// The value of an environment variable in UTF-8; nullopt when it is not set (an empty value is returned as "").
std::optional<std::string> getEnv(const std::string& name);

/// The full path of the running executable, or "" when the system can't tell.
std::string exePath();

/// The user's temporary folder, without a trailing separator.
std::string tempDir();

/// The Windows system folder (GetSystemDirectoryW, e.g. C:\\Windows\\System32); "" on other systems.
std::string systemFolder();

/// The absolute form of `path` as the system makes it (GetFullPathNameW on Windows, where a UNC path stays one,
/// never in the extended-length form); "" when the system can't tell.
std::string absoluteText(const std::string& path);

/// The names in the folder `dir`, without "." and ".."; none when it can't be read. On Windows read with
/// FindFirstFileExW, which takes folders past 260 characters.
std::optional<std::vector<std::string>> folderNames(const std::string& dir);

/// The permission bits of the file at `path` (on Windows its read-only attribute: every write bit cleared when it
/// is set, all set when not); none when nothing can be read there.
std::optional<std::filesystem::perms> fileMode(const std::string& path);

/// Gives the file at `path` the permission bits `mode` (on Windows sets the read-only attribute when the owner's
/// write bit is clear, and clears it otherwise); the system's error, or none.
std::error_code setFileMode(const std::string& path, std::filesystem::perms mode);

/// Renames `from` over `to`, replacing a file there in one step (MoveFileExW with MOVEFILE_REPLACE_EXISTING on
/// Windows); the system's error, or none.
std::error_code renameOver(const std::string& from, const std::string& to);

/// Creates a new, empty file at `path` and deletes it again, to learn whether a file can be written there before
/// anything is downloaded for it; the system's error (also when something has the name), or none.
std::error_code probeNewFile(const std::string& path);

/// What the system's error code of a file operation says, where the player can act on it.
struct fileErrorMeaning {
  bool held = false;    ///< another program has the file open (a sharing or lock violation; a busy file)
  bool denied = false;  ///< no permission (on Windows also what a file held open or read-only gives)
  bool full = false;    ///< no space left on the disk
};
fileErrorMeaning meaningOf(const std::error_code& ec);

}  // namespace tavoro
