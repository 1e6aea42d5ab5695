#include "remote/redirect.h"

#include <gtest/gtest.h>

namespace tavoro {
namespace {

TEST(RedirectTarget, ResolvesEveryFormAndRefusesPlacesNotAllowed) {
  const struct {
    const char* from;
    const char* location;
    const char* target;  // "" when refused
  } cases[] = {
      {"http://h:8090/a/b.json?x=1", "https://cdn.example/f.jar", "https://cdn.example/f.jar"},
      {"http://h:8090/a/b.json?x=1", "/c.json", "http://h:8090/c.json"},
      {"http://h:8090/a/b.json?x=1", "c.json", "http://h:8090/a/c.json"},
      {"http://h:8090", "c.json", "http://h:8090/c.json"},
      {"https://h/a", "//mirror.example/a", "https://mirror.example/a"},
      {"HTTPS://h/a", "HTTPS://other/a", "HTTPS://other/a"},
      {"http://h/a", "file:///etc/passwd", ""},
      {"http://h/a", "ftp://h/a", ""},
      {"https://h/a", "http://h/a", ""},
      {"https://h/a", "//h/a", "https://h/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
    const auto target = redirectTarget(c.from, c.location);
    if (*c.target) {
      ASSERT_TRUE(target) << target.error().text();
      EXPECT_EQ(target.value(), c.target);
    } else {
      EXPECT_FALSE(target);
    }
  }
}

}  // namespace
}  // namespace tavoro
