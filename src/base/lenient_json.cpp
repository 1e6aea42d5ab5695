/*
 * Turns JSON text into plain records and carries on past values of the wrong type. parse()
 * measures nesting before it hands the bytes to the parser; decodeDocument() then gives the
 * callback an ObjectReader, whose member() yields ValueReaders that fill fields and can open
 * further readers. The readers share one optional error owned by decodeDocument(), which keeps the
 * first mismatch and is looked at after the callback returns. They point into the document and at
 * that error, so they must not outlive the call.
 */
#include "base/lenient_json.h"

#include <nlohmann/json.hpp>

#include "base/textfmt.h"

namespace tavoro::json {
namespace {

char foldASCII(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldASCII(a[i]) != foldASCII(b[i])) return false;
  return true;
}

// What was found instead of the expected type, for the administrator who has to fix the document. Numbers are
// shown because "a number" alone does not explain why 1.5 or 1e30 is no integer; strings are not, as they can
// be long.
std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::value_t::string: return "a string";
    case Value::value_t::boolean: return "a boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return "the number " + v.dump();
    case Value::value_t::array: return "an array";
    case Value::value_t::object: return "an object";
    default: return "null";
  }
}

// nlohmann's messages begin with an identifier such as "[json.exception.parse_error.101] " that means nothing
// to a reader of ours.
std::string withoutExceptionId(std::string_view what) {
  constexpr std::string_view prefix = "[json.exception.";
  if (what.substr(0, prefix.size()) != prefix) return std::string(what);
  // A message without "] " is returned whole; npos + 2 would wrap round to 1 and cut off its first
  // character.
  const std::size_t end = what.find("] ");
  return std::string(end == std::string_view::npos ? what : what.substr(end + 2));
}

// The first byte at which arrays and objects nest deeper than kMaxDepth, or npos. Brackets inside strings
// don't count; whatever else is wrong with the text is left to the parser.
std::size_t tooDeepAt(std::string_view bytes) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      // Skips the escaped character, so the inner quote in "a\"[" doesn't end the string and the
      // bracket after it isn't counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // 512 open levels pass; the 513th opening bracket returns its index, so 513 leading brackets
      // give 512, which parse() shows as byte 513.
      if (++depth > kMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

Result<Value> parse(std::string_view bytes) {
  if (const std::size_t at = tooDeepAt(bytes); at != std::string_view::npos)
    return Error(format("nesting deeper than %d levels at byte %d", kMaxDepth, at + 1));
  try {
    return Value::parse(bytes.begin(), bytes.end());
  } catch (const Value::exception& e) {
    return Error(withoutExceptionId(e.what()));
  }
}

bool ValueReader::present() const { return value_ != nullptr && !value_->is_null(); }

void ValueReader::mismatch(std::string_view expected) {
  // Later mismatches are dropped, so the report names the first problem in the order the callback
  // decodes, which need not be the document's order.
  if (*firstError_) return;
  *firstError_ = Error(format("%s: expected %s, found %s", path_.empty() ? "top level" : path_, expected,
                              describe(*value_)));
}

void ValueReader::text(std::string& field) {
  field.clear();
  if (!present()) return;
  if (value_->is_string()) field = value_->get_ref<const std::string&>();
  else mismatch("a string");
}

void ValueReader::raw(Value& field) { field = value_ ? *value_ : Value(); }

void ValueReader::flag(bool& field) {
  field = false;
  if (!present()) return;
  if (value_->is_boolean()) field = value_->get<bool>();
  else mismatch("true or false");
}

void ValueReader::signedIn(std::int64_t& out, std::int64_t min, std::int64_t max) {
  if (!present()) return;
  // The parser stores non-negative integers as unsigned, so those are compared as unsigned; for an
  // int64_t field, reading 2^63 as signed first would make it negative and let it through. They
  // need no test against min, which is zero or less for the types integer() passes. For int8_t,
  // 200 fails 200 <= 127, and -5 takes the signed branch.
  const bool fits = value_->is_number_unsigned()
                        ? value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                        : value_->is_number_integer() && value_->get<std::int64_t>() >= min &&
                              value_->get<std::int64_t>() <= max;
  if (fits) out = value_->get<std::int64_t>();
  else if (value_->is_number_integer()) mismatch(format("an integer from %d to %d", min, max));
  else mismatch("an integer");
}

void ValueReader::unsignedIn(std::uint64_t& out, std::uint64_t max) {
  if (!present()) return;
  // Negative numbers are parsed as signed and fail here, yet still count as integers below: -1
  // reports the range, 1.5 just "an integer".
  const bool fits = value_->is_number_unsigned() && value_->get<std::uint64_t>() <= max;
  if (fits) out = value_->get<std::uint64_t>();
  else if (value_->is_number_integer()) mismatch(format("an integer from 0 to %d", max));
  else mismatch("an integer");
}

std::size_t ValueReader::length() const { return value_ && value_->is_array() ? value_->size() : 0; }

std::size_t ValueReader::arraySize() {
  if (!present()) return 0;
  if (value_->is_array()) return value_->size();
  mismatch("an array");
  return 0;
}

ValueReader ValueReader::elementAt(std::size_t i) const {
  // The caller keeps i below the array size; the index goes into the path, as in "files[2]".
  return ValueReader(&(*value_)[i], format("%s[%d]", path_, i), *firstError_);
}

std::vector<std::pair<std::string, ValueReader>> ValueReader::entries() {
  std::vector<std::pair<std::string, ValueReader>> out;
  if (!isObject()) return out;
  for (auto it = value_->begin(); it != value_->end(); ++it)
    out.emplace_back(it.key(), ValueReader(&it.value(), path_.empty() ? it.key() : path_ + "." + it.key(),
                                           *firstError_));
  return out;
}

bool ValueReader::isObject() {
  if (!present()) return false;
  if (value_->is_object()) return true;
  mismatch("an object");
  return false;
}

ValueReader ObjectReader::member(std::string_view name) const {
  // The loop doesn't stop at a match, so a later member wins: with "Url" and then "URL", a lookup
  // of "url" yields the second. Without a match the value stays null and the key empty, a path
  // that goes unreported because absent values cause no mismatch.
  const Value* found = nullptr;
  std::string_view key;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (sameName(it.key(), name)) {
      found = &it.value();
      key = it.key();
    }
  }
  // The path names the member as the document spells it, so the administrator can find it.
  return ValueReader(found, path_.empty() ? std::string(key) : path_ + "." + std::string(key), *firstError_);
}

Result<void> decodeDocument(const Value& document, const std::function<void(ObjectReader&)>& decode) {
  if (!document.is_object()) return Error("top level: expected an object, found " + describe(document));
  std::optional<Error> firstError;
  ObjectReader reader(document, "", firstError);
  decode(reader);
  if (firstError) return *firstError;
  return {};
}

Result<void> decodeBytes(std::string_view bytes, const std::function<void(ObjectReader&)>& decode) {
  // The parsed document lives until this function returns, so the callback must copy out what it
  // wants to keep.
  auto document = parse(bytes);
  if (!document) return document.error();
  return decodeDocument(document.value(), decode);
}

}  // namespace tavoro::json
