#pragma once
// The game's binary tag format (uncompressed, big-endian): a document is read into a tree that keeps every entry
// in file order, duplicates included, and a tree is written back out the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"

namespace tavoro {

/// Tag kind ids as they appear in the data.
enum nbtKind : std::uint8_t {
  tagEnd = 0,
  tagByte = 1,
  tagShort = 2,
  tagInt = 3,
  tagLong = 4,
  tagFloat = 5,
  tagDouble = 6,
  tagByteArray = 7,
  tagString = 8,
  tagList = 9,
  tagCompound = 10,
  tagIntArray = 11,
  tagLongArray = 12,
};

struct nbtValue;
struct nbtEntry;

/// A list: the kind of its elements and the elements, each holding the value of that kind.
struct nbtList {
  std::uint8_t Elem = tagEnd;
  std::vector<nbtValue> Items;
};

/// The entries of a compound in file order; names may repeat.
struct nbtCompound {
  std::vector<nbtEntry> Entries;

  /// The value of the first entry named `name`; null when none has it.
  const nbtValue* get(std::string_view name) const;
};

/// A value of any kind. The variant's index is the tag kind id (index 0, no value, stands for tagEnd), so a
/// value matches its kind exactly when V.index() equals the id. A String holds the stored bytes unchanged.
struct nbtValue {
  std::variant<std::monostate, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double,
               std::vector<std::uint8_t>, std::string, nbtList, nbtCompound, std::vector<std::int32_t>,
               std::vector<std::int64_t>>
      V;

  /// The value held when it is of type T; null otherwise.
  template <class T>
  const T* as() const {
    return std::get_if<T>(&V);
  }
};

/// One named entry of a compound.
struct nbtEntry {
  std::uint8_t Type = tagEnd;
  std::string Name;
  nbtValue Value;
};

/// Compounds and lists nested deeper than this are refused by the reader: far more than any server list needs,
/// and its recursion (about half a kilobyte a level) and the tree's destruction stay well within a 1 MB stack.
inline constexpr int kNbtMaxDepth = 512;

/// The entries of the document's root compound; fails when the top level is not a compound, on an unknown kind,
/// on data that ends inside a value, on a negative array count or on nesting deeper than kNbtMaxDepth.
Result<nbtCompound> nbtParse(std::string_view data);

/// The whole document for `root` with an empty root name; fails on a kind outside 1 to 12, a value that does not
/// match its kind, a String longer than 65535 bytes or more elements than a count can hold.
Result<std::string> nbtSerialize(const nbtCompound& root);

}  // namespace tavoro
