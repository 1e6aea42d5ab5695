#pragma once
// The user's folders and the small folder tests that the launcher detectors share.

#include <string>
#include <vector>

namespace tavoro {

/// The user's home folder (USERPROFILE on Windows, HOME elsewhere); "" when unknown.
std::string homeDir();
/// APPDATA when set and not empty, else home + AppData + Roaming; "" when neither is known.
std::string appDataRoaming();
/// appDataRoaming() + ".minecraft", or "" when appDataRoaming() is "".
std::string defaultMinecraftDir();
/// The entries that are existing folders, each text once, in input order.
std::vector<std::string> candidateDirs(const std::vector<std::string>& dirs);
/// True when the path exists and is a folder (links followed).
bool isDir(const std::string& path);
/// True when the path's status can be read (a file or a folder).
bool exists(const std::string& path);
/// The text with / \ : * ? " < > | and control characters turned into "_" and blanks trimmed; "tavoro" when
/// nothing but dots is left.
std::string safeName(const std::string& text);
/// True when the text, read from a launcher's files, names exactly one folder inside another: not empty, not "."
/// or "..", without a separator or a control character (a NUL would end the name early, "..\0" being "..").
bool isOneFolderName(const std::string& name);
/// The absolute, cleaned form of the path; the path unchanged when that fails.
std::string mustAbs(const std::string& path);
/// Equal after folding ASCII A-Z to a-z; no other case folding.
bool equalsIgnoreCaseSimple(const std::string& a, const std::string& b);

}  // namespace tavoro
