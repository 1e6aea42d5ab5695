#include "scoped_env.h"

#include <cstdlib>

#include "base/platform.h"
#ifdef _WIN32
#include "base/utf16_windows.h"
#include "base/win32.h"
#endif

namespace tavoro::test {
namespace {

void setVar(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
  SetEnvironmentVariableW(toWide(name).c_str(), value ? toWide(*value).c_str() : nullptr);
#else
  if (value) setenv(name.c_str(), value->c_str(), 1);
  else unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)), old_(getEnv(name_)) {
  setVar(name_, value);
}

ScopedEnv::~ScopedEnv() { setVar(name_, old_); }

}  // namespace tavoro::test
