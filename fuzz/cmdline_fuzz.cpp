// Feeds arbitrary argument lists (the input cut at NUL bytes) to the command-line parser. A run's options, written
// back as "-name=value" arguments, parse to the same options; help and refusals always carry the option list.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "fuzz_support.h"

namespace {

using tavoro::fuzz::require;
constexpr std::size_t kMaxArgs = 12;
constexpr const char* kProgram = "TavoroInstaller";
constexpr const char* kDefault = "http://127.0.0.1:8090/manifest.json";

bool sameOptions(const tavoro::Options& a, const tavoro::Options& b) {
  return a.manifest == b.manifest && a.batch == b.batch && a.list == b.list && a.preview == b.preview;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args = tavoro::fuzz::splitAtNul(tavoro::fuzz::textOf(data, size), kMaxArgs);
  const tavoro::CommandLine cl = tavoro::parseCommandLine(args, kProgram, kDefault);
  if (cl.outcome != tavoro::CommandLine::Outcome::Run) {
    require(cl.message.find(std::string("Usage of ") + kProgram + ":\n") != std::string::npos);
    return 0;
  }
  const tavoro::Options& o = cl.options;
  const std::vector<std::string> written{"-manifest=" + o.manifest, "--preview=" + o.preview,
                                         std::string("-batch=") + (o.batch ? "true" : "false"),
                                         std::string("--list=") + (o.list ? "1" : "0")};
  const tavoro::CommandLine again = tavoro::parseCommandLine(written, kProgram, kDefault);
  require(again.outcome == tavoro::CommandLine::Outcome::Run && sameOptions(again.options, o));
  return 0;
}
