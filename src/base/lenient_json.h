#pragma once
// Lenient decoding of JSON documents into plain records, shared by every reader of outside JSON. Member names
// match field names without regard to ASCII letter case (the last matching member of an object wins), unknown
// members are ignored, a missing member or null leaves the field empty, and a value of the wrong type leaves the
// field empty and records a decoding error while decoding goes on; the first such error is the one reported.

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/result.h"

namespace tavoro::json {

/// A parsed document; objects keep their members in document order.
using Value = nlohmann::ordered_json;

/// How deep arrays and objects may nest in a document from outside. Building, copying and writing a document
/// recurse once per level, so a deeper one could exhaust the stack (1 MB on Windows' main thread).
inline constexpr int kMaxDepth = 512;

/// The document in `bytes`, or the parser's message ("parse error at line 1, column 5: ..."); a document nested
/// deeper than kMaxDepth fails like one that does not parse, before anything of it is built.
Result<Value> parse(std::string_view bytes);

class ObjectReader;

/// One value of the document (possibly absent) at a known path, decoded into a field of the expected type.
class ValueReader {
 public:
  ValueReader(const Value* value, std::string path, std::optional<Error>& firstError)
      : value_(value), path_(std::move(path)), firstError_(&firstError) {}

  /// Decodes a JSON string.
  void text(std::string& field);
  /// Decodes a JSON boolean.
  void flag(bool& field);
  /// Keeps the value as the document holds it, of any type, for members that are written back unchanged
  /// (null when absent).
  void raw(Value& field);
  /// The number of elements when the value is an array, else 0; records nothing, so a caller can refuse a list
  /// that is too long before decoding it.
  std::size_t length() const;
  /// Decodes a JSON integer that fits N; a fraction or a value out of N's range is a type error.
  template <std::integral N>
  void integer(N& field) {
    if constexpr (std::is_signed_v<N>) {
      std::int64_t v = 0;
      signedIn(v, std::numeric_limits<N>::min(), std::numeric_limits<N>::max());
      field = static_cast<N>(v);
    } else {
      std::uint64_t v = 0;
      unsignedIn(v, std::numeric_limits<N>::max());
      field = static_cast<N>(v);
    }
  }
  /// Decodes a JSON array, each element with `decodeElement(ValueReader&, T&)`, or with
  /// `decodeElement(ObjectReader&, T&)` when the elements are objects; bad elements stay empty.
  template <class T, class F>
  void list(std::vector<T>& field, F&& decodeElement) {
    field.clear();
    const std::size_t n = arraySize();
    field.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      ValueReader element = elementAt(i);
      if constexpr (std::is_invocable_v<F&, ObjectReader&, T&>) element.object(field[i], decodeElement);
      else std::invoke(decodeElement, element, field[i]);
    }
  }
  /// Decodes a JSON object whose member names are data (not field names) into a map keyed by the names as
  /// written, each value decoded like a `list` element; bad values stay empty.
  template <class T, class F>
  void map(std::map<std::string, T>& field, F&& decodeElement) {
    field.clear();
    for (auto& [name, element] : entries()) {
      T& slot = field[name];
      if constexpr (std::is_invocable_v<F&, ObjectReader&, T&>) element.object(slot, decodeElement);
      else std::invoke(decodeElement, element, slot);
    }
  }
  /// Decodes a JSON object with `decode(ObjectReader&, T&)` into a fresh record.
  template <class T, class F>
  void object(T& field, F&& decode);
  /// Decodes a JSON object into a record that is absent when the member is missing, null or of the wrong type.
  template <class T, class F>
  void object(std::optional<T>& field, F&& decode);

 private:
  bool present() const;  // false for a missing member or null
  void mismatch(std::string_view expected);
  void signedIn(std::int64_t& out, std::int64_t min, std::int64_t max);  // out untouched unless it fits
  void unsignedIn(std::uint64_t& out, std::uint64_t max);
  std::size_t arraySize();  // 0 when absent; records a mismatch when not an array
  ValueReader elementAt(std::size_t i) const;
  std::vector<std::pair<std::string, ValueReader>> entries();  // empty when absent; mismatch when no object
  bool isObject();  // false when absent; records a mismatch when not an object

  const Value* value_;
  std::string path_;
  std::optional<Error>* firstError_;
};

/// The members of one JSON object, looked up by field name.
class ObjectReader {
 public:
  ObjectReader(const Value& object, std::string path, std::optional<Error>& firstError)
      : object_(object), path_(std::move(path)), firstError_(&firstError) {}

  /// The last member whose name equals `name` without regard to ASCII letter case (absent when there is none).
  ValueReader member(std::string_view name) const;

  void text(std::string_view name, std::string& field) { member(name).text(field); }
  void flag(std::string_view name, bool& field) { member(name).flag(field); }
  template <std::integral N>
  void integer(std::string_view name, N& field) { member(name).integer(field); }
  template <class T, class F>
  void list(std::string_view name, std::vector<T>& field, F&& decodeElement) {
    member(name).list(field, decodeElement);
  }
  template <class T, class F>
  void object(std::string_view name, T& field, F&& decode) { member(name).object(field, decode); }
  template <class T, class F>
  void map(std::string_view name, std::map<std::string, T>& field, F&& decodeElement) {
    member(name).map(field, decodeElement);
  }

 private:
  const Value& object_;
  std::string path_;
  std::optional<Error>* firstError_;
};

template <class T, class F>
void ValueReader::object(T& field, F&& decode) {
  field = T{};
  if (!isObject()) return;
  ObjectReader reader(*value_, path_, *firstError_);
  std::invoke(decode, reader, field);
}

template <class T, class F>
void ValueReader::object(std::optional<T>& field, F&& decode) {
  field.reset();
  if (!isObject()) return;
  ObjectReader reader(*value_, path_, *firstError_);
  std::invoke(decode, reader, field.emplace());
}

/// Decodes the top-level object of `document` with `decode`; fails with the first decoding error (a top level
/// that is not an object is one), in which case the record holds whatever could be decoded.
Result<void> decodeDocument(const Value& document, const std::function<void(ObjectReader&)>& decode);

/// Parses `bytes` and decodes the top-level object with `decode`; fails with the parser's message or the first
/// decoding error.
Result<void> decodeBytes(std::string_view bytes, const std::function<void(ObjectReader&)>& decode);

}  // namespace tavoro::json
