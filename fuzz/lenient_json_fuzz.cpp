// Feeds arbitrary bytes to the JSON reader and the lenient decoder that every reader of outside JSON uses. A
// record decoded from a document reads back equal from both writers' text of that document and from the record
// written out again; the writers' text parses back to the same document.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_write.h"
#include "base/lenient_json.h"
#include "fuzz_support.h"

namespace {

using tavoro::fuzz::require;
namespace json = tavoro::json;

// A record with one field of every kind the decoder offers.
struct Part {
  std::string id;
  bool on = false;
  bool operator==(const Part&) const = default;
};
struct Record {
  std::string name;
  bool enabled = false;
  std::int64_t count = 0;
  std::uint8_t small = 0;
  std::vector<std::string> tags;
  std::map<std::string, Part> parts;
  std::optional<Part> extra;
  bool operator==(const Record&) const = default;
};

void decodePart(json::ObjectReader& r, Part& p) {
  r.text("id", p.id);
  r.flag("on", p.on);
}

void decodeRecord(json::ObjectReader& r, Record& rec) {
  r.text("name", rec.name);
  r.flag("enabled", rec.enabled);
  r.integer("count", rec.count);
  r.integer("small", rec.small);
  r.list("tags", rec.tags, [](json::ValueReader& v, std::string& t) { v.text(t); });
  r.map("parts", rec.parts, decodePart);
  r.object("extra", rec.extra, decodePart);
}

struct Decoded {
  Record record;
  bool ok = false;
};

Decoded decode(const json::Value& doc) {
  Decoded d;
  d.ok = static_cast<bool>(json::decodeDocument(doc, [&](json::ObjectReader& r) { decodeRecord(r, d.record); }));
  return d;
}

json::Value partJSON(const Part& p) { return {{"id", p.id}, {"on", p.on}}; }

// The record as a document with exactly one member per field.
json::Value recordJSON(const Record& rec) {
  json::Value parts = json::Value::object();
  for (const auto& [name, p] : rec.parts) parts[name] = partJSON(p);
  json::Value doc = {{"name", rec.name}, {"enabled", rec.enabled}, {"count", rec.count}, {"small", rec.small},
                     {"tags", rec.tags},  {"parts", parts}};
  if (rec.extra) doc["extra"] = partJSON(*rec.extra);
  return doc;
}

json::Value reparsed(const std::string& text) {
  auto doc = json::parse(text);
  require(static_cast<bool>(doc));
  return doc.value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = json::parse(tavoro::fuzz::textOf(data, size));
  if (!doc) {
    require(!doc.error().text().empty());
    return 0;
  }
  const Decoded first = decode(doc.value());

  const json::Value compact = reparsed(json::compactText(doc.value()));
  require(compact == doc.value());
  const Decoded again = decode(compact);
  require(again.ok == first.ok && again.record == first.record);
  // The indented writer sorts members by name, which may change which of two names that differ only in letter
  // case comes last, so only the document itself is compared.
  require(nlohmann::json(reparsed(json::indentedText(nlohmann::json(doc.value())))) == nlohmann::json(doc.value()));

  const Decoded written = decode(reparsed(json::compactText(recordJSON(first.record))));
  require(written.ok && written.record == first.record);
  return 0;
}
