/*
 * Brings the server's option lines into the player's file, where a key the player already has
 * always wins. The server's text is downloaded and its digest checked before the player's file is
 * read, so a failure up to then changes nothing. Both texts are split by the same line and key
 * rules, and the result is written only when there is something to add.
 */
#include "install/options_merge.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/strutil.h"
#include "remote/httpx.h"

namespace tavoro {
namespace {

const File* sourceEntry(const Manifest& m) {
  for (const File& f : m.Files)
    if (f.forThisLoader() && destKey(f.Path) == "options.txt") return &f;
  return nullptr;
}

}  // namespace

std::string optionKey(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string() : trim(line.substr(0, colon));
}

std::vector<std::string> optionLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Uses <= so that a last line without a line feed is handled like the others; after a final line
  // feed this yields one empty piece, which has no key and is dropped.
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(begin, end - begin);
    while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (!optionKey(piece).empty()) lines.emplace_back(piece);
    begin = end + 1;
  }
  return lines;
}

OptionsMerge appendMissingOptions(std::string_view existing, std::string_view server) {
  // Starts with the player's keys and also takes each added one. For "a:1" and a server text of
  // "a:2", "b:3", only "b:3" is added.
  std::set<std::string> have;
  for (const auto& line : optionLines(existing)) have.insert(optionKey(line));
  OptionsMerge merged{std::string(existing), {}};
  for (auto& line : optionLines(server))
    if (have.insert(optionKey(line)).second) merged.added.push_back(std::move(line));  // a repeated key: first line
  if (merged.added.empty()) return merged;
  // Appended lines end the way the player's file does.
  const std::string nl = existing.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  // Without this, the first added line would run on from the player's last one.
  if (!existing.empty() && existing.back() != '\n') merged.text += nl;
  for (const auto& line : merged.added) merged.text += line + nl;
  return merged;
}

Result<int> mergeOptionsFile(const Manifest& m, const std::string& dest, const LineSink& log) {
  const File* source = sourceEntry(m);
  if (!source) return 0;
  auto body = httpGet(source->URL);
  if (!body) return body.error();
  const std::string& server = body.value();
  if (const Hash h = source->hash(); !h.empty()) {
    auto got = h.sum(server);
    if (!got) return got.error();
    if (!sameDigest(got.value(), h.Want))
      return Error(format("내려받은 키 설정 파일이 손상되어 적용하지 않았습니다 (검증값 기대 %s / 실제 %s)", h.Want,
                          got.value()));
  }

  auto existing = readFileIfExists(dest);
  // A failed read is kept apart from a missing file; treating it as missing would replace the
  // player's settings with the server's.
  if (!existing) return existing.error();
  if (!existing.value()) {
    // A new file gets the server's bytes as they are, keyless lines and all.
    if (auto written = writeFileAtomic(dest, server); !written) return written.error();
    log(format("  설치     %s (키 설정 새로 만듦)", dest));
    // Counts the lines with a key, repeated keys included, though the other lines were written
    // too.
    return static_cast<int>(optionLines(server).size());
  }

  const OptionsMerge merged = appendMissingOptions(*existing.value(), server);
  if (merged.added.empty()) {
    log(format("  최신     %s (키 설정 모두 있음)", dest));
    return 0;
  }
  if (auto written = writeFileAtomic(dest, merged.text); !written) return written.error();
  log(format("  덧붙임   %s (키 설정 %d줄: %s)", dest, merged.added.size(), join(merged.added, ", ")));
  return static_cast<int>(merged.added.size());
}

}  // namespace tavoro
