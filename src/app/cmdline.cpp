/*
 * Turns the argument list into a CommandLine in one left-to-right pass. Each option's name is
 * looked up in kOptions, whose isSwitch decides how its value is found, and assign stores the
 * result. The first bad option or help request ends the pass with the usage text as message. A
 * repeated option overwrites its earlier value.
 */
#include "app/cmdline.h"

#include <algorithm>
#include <optional>

#include "base/textfmt.h"

namespace tavoro {
namespace {

struct OptionSpec {
  const char* name;
  bool isSwitch;
  const char* help;
};

// In name order, which is also the order of the option list.
const OptionSpec kOptions[] = {
    {"batch", true, "확인창 없이 콘솔로 진행 (자동화/테스트용)"},
    {"list", true, "설치 가능한 후보만 보여주고 종료 (문제 확인용)"},
    {"manifest", false, "매니페스트 URL"},
    {"preview", false, "창 미리보기 그림을 저장할 폴더 (개발용)"},
};

// Only these exact spellings count: "tRUE" or "yes" gives nullopt, which the caller reports as
// invalid.
std::optional<bool> parseSwitch(const std::string& v) {
  static const char* yes[] = {"1", "t", "T", "TRUE", "true", "True"};
  static const char* no[] = {"0", "f", "F", "FALSE", "false", "False"};
  if (std::find(std::begin(yes), std::end(yes), v) != std::end(yes)) return true;
  if (std::find(std::begin(no), std::end(no), v) != std::end(no)) return false;
  return std::nullopt;
}

std::string usage(const std::string& program, const std::string& defaultManifest) {
  std::string out = "Usage of " + program + ":\n";
  for (const auto& o : kOptions) {
    out += std::string("  -") + o.name + (o.isSwitch ? "" : " string") + "\n    \t" + o.help;
    if (std::string(o.name) == "manifest" && !defaultManifest.empty()) out += format(" (default %q)", defaultManifest);
    out += "\n";
  }
  return out;
}

// The final else takes any other name as preview, so a new kOptions entry needs its own branch
// here.
void assign(Options& opts, const std::string& name, const std::string& text, bool flag) {
  if (name == "batch") opts.batch = flag;
  else if (name == "list") opts.list = flag;
  else if (name == "manifest") opts.manifest = text;
  else opts.preview = text;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args, const std::string& program,
                             const std::string& defaultManifest) {
  CommandLine cl;
  cl.options.manifest = defaultManifest;
  auto invalid = [&](const std::string& problem) {
    cl.outcome = CommandLine::Outcome::Invalid;
    cl.message = problem + "\n" + usage(program, defaultManifest);
    return cl;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') break;
    const std::size_t dashes = arg[1] == '-' ? 2 : 1;
    // Must come before the syntax check, which would reject "--" for its empty name.
    if (arg == "--") break;
    std::string name = arg.substr(dashes);
    if (name.empty() || name[0] == '-' || name[0] == '=') return invalid("bad flag syntax: " + arg);
    std::optional<std::string> value;
    // Only the first "=" splits: "-manifest=a=b" gives "a=b". "-manifest=" gives an empty value,
    // which still replaces the default.
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const auto known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                   [&](const OptionSpec& o) { return name == o.name; });
    if (known == std::end(kOptions)) {
      // Reached only when the table has no such name, so an entry called "h" or "help" would take
      // precedence.
      if (name == "h" || name == "help") {
        cl.outcome = CommandLine::Outcome::Help;
        cl.message = usage(program, defaultManifest);
        return cl;
      }
      return invalid("flag provided but not defined: -" + name);
    }
    if (known->isSwitch) {
      // A bare switch never consumes the next argument: "-batch false" sets batch to true, then
      // parsing stops at "false".
      const auto flag = value ? parseSwitch(*value) : std::optional<bool>(true);
      if (!flag) return invalid(format("invalid boolean value %q for -%s: parse error", *value, name));
      assign(cl.options, name, {}, *flag);
      continue;
    }
    if (!value) {
      if (i + 1 == args.size()) return invalid("flag needs an argument: -" + name);
      // Taken as it stands, even with a leading dash: "-manifest -list" makes "-list" the
      // manifest.
      value = args[++i];
    }
    assign(cl.options, name, *value, false);
  }
  return cl;
}

}  // namespace tavoro
