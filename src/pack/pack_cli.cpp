/*
 * Turns the command line into a call of one command and its outcome into exit code 0 or 1. runPack
 * answers help first, splits the words with parse(), compares them with the command's shape and
 * then dispatches, so the code after that can rely on the argument count and required options.
 * Errors from keygen, sign and refresh go to packErr through finish(), while check reports its
 * problems as ordinary lines through printLine.
 */
#include "pack/pack_cli.h"

#include <algorithm>
#include <map>
#include <optional>

#include "pack/check.h"
#include "pack/keygen.h"
#include "pack/pack_output.h"
#include "pack/refresh.h"

namespace tavoro {
namespace {

constexpr const char* kHelp =
    "tavoro-pack: 설치 정보(manifest.json)를 만들고 확인하고 서명하는 운영자 도구\n"
    "\n"
    "사용법:\n"
    "  tavoro-pack keygen DIR\n"
    "      DIR/tavoro-manifest.key 에 새 개인 키를 만들고(있으면 그대로 둡니다), 마지막 줄에\n"
    "      빌드 설정 TAVORO_MANIFEST_KEYS=<공개 키> 를 알려 줍니다.\n"
    "  tavoro-pack refresh MANIFEST --dir DIR --url-base URL [--mirror-base URL]...\n"
    "      DIR 아래의 파일마다 항목을 만들거나 고칩니다(url, sha512, size, mirrors). 다른 값은 그대로 두고,\n"
    "      URL 아래에서 받던 파일 중 DIR 에 없는 항목은 지우며, serial 을 1 올립니다.\n"
    "  tavoro-pack check MANIFEST|URL [--keys KEYS]\n"
    "      설치 프로그램처럼 읽고, 모든 파일을 내려받아 다이제스트와 크기를 확인합니다.\n"
    "      --keys 가 있거나 MANIFEST.sig 가 옆에 있으면 서명된 설치 정보의 규칙도 확인합니다.\n"
    "  tavoro-pack sign MANIFEST --key KEYFILE\n"
    "      서명된 설치 정보의 규칙(serial, 모든 파일의 sha256 또는 sha512)을 확인하고 MANIFEST.sig 를 씁니다.\n"
    "\n"
    "예:\n"
    "  tavoro-pack keygen keys\n"
    "  tavoro-pack refresh manifest.json --dir files --url-base https://pack.example.com/files\n"
    "  tavoro-pack check manifest.json\n"
    "  tavoro-pack sign manifest.json --key keys/tavoro-manifest.key\n"
    "  tavoro-pack check https://pack.example.com/manifest.json --keys MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAE...\n"
    "\n"
    "성공하면 0, 아니면 1 로 끝납니다.\n";

// The words of one command: positional arguments, and the values of --options (repeatable) in order.
struct parsedArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;
};

// Starts at 1 because args[0] is the command. An option takes the next word whatever it looks
// like, so "--dir --url-base x" gives --dir the value "--url-base" and leaves x positional. Names
// are not checked here; shapeError does that.
std::optional<parsedArgs> parse(const std::vector<std::string>& args, std::string& error) {
  parsedArgs parsed;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].rfind("--", 0) != 0) {
      parsed.positional.push_back(args[i]);
      continue;
    }
    if (i + 1 == args.size()) {
      error = args[i] + " 다음에 값이 없습니다";
      return std::nullopt;
    }
    // Creating the entry and adding its value happen together, so a stored option has at least one
    // value.
    parsed.options[args[i]].push_back(args[i + 1]);
    ++i;
  }
  return parsed;
}

// The command's allowed shape: how many positional arguments, which options must appear once, which may.
struct shape {
  std::size_t positional;
  std::vector<std::string> required;
  std::vector<std::string> once;      // optional, at most once
  std::vector<std::string> repeated;  // optional, any number of times
};

// Returns the first mismatch, or an empty string when the words fit. Options are visited in name
// order, not in the order typed.
std::string shapeError(const parsedArgs& p, const shape& s) {
  if (p.positional.size() != s.positional) return "인수의 수가 맞지 않습니다";
  for (const auto& option : p.options) {
    const std::string& name = option.first;
    const auto& values = option.second;
    const auto listed = [&](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (!listed(s.required) && !listed(s.once) && !listed(s.repeated)) return "알 수 없는 옵션 " + name;
    // Covers required options as well as those in once; the loop below then has to test only for
    // presence.
    if (!listed(s.repeated) && values.size() > 1) return name + " 을 두 번 줄 수 없습니다";
  }
  for (const std::string& name : s.required)
    if (!p.options.count(name)) return name + " 이 필요합니다";
  return {};
}

void printLine(const std::string& line) { packOut(line + "\n"); }

int finish(const Result<void>& done) {
  if (done) return 0;
  packErr("오류: " + done.error().text() + "\n");
  return 1;
}

int usageError(const std::string& error) {
  packErr("오류: " + error + "\n'tavoro-pack -h' 로 사용법을 볼 수 있습니다.\n");
  return 1;
}

// front() is valid because parse() never stores an option without a value. An absent option gives
// an empty string, so check tests for --keys itself before asking.
std::string firstOf(const parsedArgs& p, const std::string& name) {
  const auto it = p.options.find(name);
  return it == p.options.end() ? std::string() : it->second.front();
}

}  // namespace

int runPack(const std::vector<std::string>& args) {
  // Looks at all words before any parsing, so -h works after a command, among incomplete
  // arguments, or even in the place of an option's value.
  for (const std::string& a : args)
    if (a == "-h" || a == "--help") {
      packOut(kHelp);
      return 0;
    }
  if (args.empty()) {
    // The same text as for -h, but as an error: it goes to packErr and the exit code is 1.
    packErr(kHelp);
    return 1;
  }
  std::string error;
  const auto parsed = parse(args, error);
  if (!parsed) return usageError(error);
  const parsedArgs& p = *parsed;
  const std::string& command = args[0];
  // Fields are the positional count, then required, once and repeated options. A new command needs
  // a row here and its own branch below.
  const std::map<std::string, shape> shapes{
      {"keygen", {1, {}, {}, {}}},
      {"refresh", {1, {"--dir", "--url-base"}, {}, {"--mirror-base"}}},
      {"check", {1, {}, {"--keys"}, {}}},
      {"sign", {1, {"--key"}, {}, {}}},
  };
  const auto known = shapes.find(command);
  if (known == shapes.end()) return usageError("알 수 없는 명령 " + command);
  if (std::string bad = shapeError(p, known->second); !bad.empty()) return usageError(command + ": " + bad);

  // Exists because every shape above asks for exactly one positional argument.
  const std::string& target = p.positional[0];
  if (command == "keygen") return finish(keygen(target, printLine));
  if (command == "sign") return finish(signManifest(target, firstOf(p, "--key"), printLine));
  if (command == "refresh") {
    // Looked up directly because firstOf would drop all but the first; mirrors keep the order in
    // which they were typed.
    const auto mirrors = p.options.find("--mirror-base");
    return finish(refreshManifest({target, firstOf(p, "--dir"), firstOf(p, "--url-base"),
                                   mirrors == p.options.end() ? std::vector<std::string>{} : mirrors->second},
                                  printLine));
  }
  // Only check gets this far: unknown commands were refused at the lookup and the other three have
  // returned. A command added to shapes without a branch would run as check.
  checkRequest request{target, std::nullopt};
  // Left unset without the option, which makes checkManifest skip verifying the signature.
  if (p.options.count("--keys")) request.keys = firstOf(p, "--keys");
  return checkManifest(request, printLine) ? 0 : 1;
}

}  // namespace tavoro
