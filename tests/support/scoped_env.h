#pragma once
// Sets or unsets an environment variable for one test and puts the old value back afterwards.

#include <optional>
#include <string>

namespace tavoro::test {

class ScopedEnv {
 public:
  /// Sets `name` to `value`, or unsets it when value is nullopt.
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace tavoro::test
