#pragma once
// Errors carry the text a player reads; fallible operations return Result<T> instead of throwing.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tavoro {

/// A failure, holding the player-facing text, or the player's cancel of the operation.
class Error {
 public:
  explicit Error(std::string text) : text_(std::move(text)) {}
  /// The error of an operation the player cancelled, which is reported as information rather than as a failure.
  static Error cancelled(std::string text) {
    Error e(std::move(text));
    e.cancel_ = true;
    return e;
  }
  /// The whole text of the error.
  const std::string& text() const { return text_; }
  /// True for an error made by cancelled(), whatever its text; false for every other, whatever its text.
  bool isCancel() const { return cancel_; }

 private:
  std::string text_;
  bool cancel_ = false;
};

/// The "text (cause)" form: context first, the cause in parentheses after a blank.
inline Error withCause(std::string_view text, const Error& cause) {
  return Error(std::string(text) + " (" + cause.text() + ")");
}

/// The "context: cause" form, used where a step names what it was working on.
inline Error withContext(std::string_view context, const Error& cause) {
  return Error(std::string(context) + ": " + cause.text());
}

/// A value or an Error.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  explicit operator bool() const { return v_.index() == 0; }
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

/// Success or an Error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  explicit operator bool() const { return !error_; }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

}  // namespace tavoro
