/*
 * Turns the bytes of a tag document into a tree and back. The reader walks the data once with one
 * shared position, and its methods call each other down the nesting, so each must consume exactly
 * its own bytes or what follows is misread. The first error passes up through the levels and drops
 * the partial tree. The writer mirrors that walk, appending to one buffer, and a failure discards
 * what was written so far. The kind ids double as indexes of the value's variant, which is how the
 * writer tells that a value fits its kind.
 */
#include "install/nbt.h"

#include <bit>
#include <limits>

#include "base/textfmt.h"

namespace tavoro {

// A linear scan, so the earliest of several equal names wins. The pointer goes into Entries and is
// no longer valid once that vector grows or is destroyed.
const nbtValue* nbtCompound::get(std::string_view name) const {
  for (const auto& e : Entries) {
    if (e.Name == name) return &e.Value;
  }
  return nullptr;
}

namespace {

const char* kEndOfData = "NBT 자료가 값의 중간에서 끝났습니다";  // the data ends inside a value

Error unknownKind(int kind) { return Error(format("모르는 항목 종류: %d", kind)); }
Error unwritableKind(int kind) { return Error(format("쓸 수 없는 항목 종류: %d", kind)); }

// The fewest bytes one payload of a kind takes on disk. Element counts are checked against it before anything
// is allocated, so a declared count can never claim more than the remaining data could fill.
std::size_t minPayload(std::uint8_t kind) {
  switch (kind) {
    case tagByte:
      return 1;
    case tagShort:
      return 2;
    case tagInt:
    case tagFloat:
    case tagByteArray:
    case tagIntArray:
    case tagLongArray:
      return 4;
    case tagLong:
    case tagDouble:
      return 8;
    case tagString:
      return 2;
    // One byte for the element kind and four for the count, as in an empty list.
    case tagList:
      return 5;
    default:
      return 1;  // a compound: at least its closing byte
  }
}

class nbtReader {
 public:
  explicit nbtReader(std::string_view data) : data_(data) {}

  Result<nbtCompound> root() {
    auto kind = u8();
    if (!kind) return kind.error();
    if (kind.value() != tagCompound) return Error("최상위가 묶음이 아닙니다");
    // Read only to move past it: the root's name is not kept, and nbtSerialize writes an empty
    // one.
    auto name = str();
    if (!name) return name.error();
    auto body = compound(0);
    if (!body) return body.error();
    return std::move(body).value();
  }

 private:
  // Takes the next n bytes, or fails when fewer remain.
  Result<std::string_view> read(std::size_t n) {
    // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a huge
    // n.
    if (data_.size() - pos_ < n) return Error(kEndOfData);
    auto bytes = data_.substr(pos_, n);
    pos_ += n;
    return bytes;
  }

  template <class T>
  Result<T> fixed() {
    auto bytes = read(sizeof(T));
    if (!bytes) return bytes.error();
    std::make_unsigned_t<T> v = 0;
    // Collects big-endian bytes in an unsigned value: 01 02 gives 258, and FF FE gives 65534,
    // which becomes -2 as an int16_t. Without the uint8_t cast, a signed char of 0x80 or more
    // would spread its sign over the higher bits.
    for (char c : bytes.value()) v = static_cast<decltype(v)>((v << 8) | static_cast<std::uint8_t>(c));
    return static_cast<T>(v);
  }
  Result<std::uint8_t> u8() { return fixed<std::uint8_t>(); }

  Result<std::string> str() {
    auto len = fixed<std::uint16_t>();
    if (!len) return len.error();
    auto bytes = read(len.value());
    if (!bytes) return bytes.error();
    return std::string(bytes.value());
  }

  // A count of `kind` payloads; negative counts are refused (arrays) or read as 0 (lists, `negativeIsEmpty`).
  Result<std::size_t> count(std::uint8_t kind, bool negativeIsEmpty) {
    auto n = fixed<std::int32_t>();
    if (!n) return n.error();
    if (n.value() < 0) {
      if (negativeIsEmpty) return std::size_t{0};
      return Error(format("항목 개수가 음수입니다: %d", n.value()));
    }
    const auto wanted = static_cast<std::size_t>(n.value());
    if (wanted > 0 && (kind < tagByte || kind > tagLongArray)) return unknownKind(kind);  // kind 0 has no payload
    // Dividing avoids an overflowing product. With 10 bytes left, a count of 3 ints fails because
    // 10 / 4 is 2. For kinds of variable size this is only a lower bound, so reading the elements
    // can still run out of data.
    if (wanted > (data_.size() - pos_) / minPayload(kind)) return Error(kEndOfData);
    return wanted;
  }

  template <class T>
  Result<nbtValue> array(std::uint8_t elemKind) {
    // elemKind must have the on-disk size of T, since the unchecked value() calls below rely on
    // the bytes count() made sure of.
    auto n = count(elemKind, false);
    if (!n) return n.error();
    std::vector<T> items;
    items.reserve(n.value());
    for (std::size_t i = 0; i < n.value(); ++i) items.push_back(fixed<T>().value());  // count() checked the size
    return nbtValue{std::move(items)};
  }

  Result<nbtValue> list(int depth) {
    auto elem = u8();
    if (!elem) return elem.error();
    // The element kind is kept even for an empty list, where count() accepts any kind, so writing
    // the tree gives the same byte back.
    nbtList l{elem.value(), {}};
    auto n = count(l.Elem, true);
    if (!n) return n.error();
    l.Items.reserve(n.value());
    for (std::size_t i = 0; i < n.value(); ++i) {
      auto item = payload(l.Elem, depth + 1);
      if (!item) return item.error();
      l.Items.push_back(std::move(item).value());
    }
    return nbtValue{std::move(l)};
  }

  Result<nbtCompound> compound(int depth) {
    nbtCompound c;
    for (;;) {
      auto kind = u8();
      if (!kind) return kind.error();
      // The closing byte stands alone, with no name or payload, so this test comes before the name
      // is read.
      if (kind.value() == tagEnd) return c;
      auto name = str();
      if (!name) return name.error();
      auto value = payload(kind.value(), depth + 1);
      if (!value) return value.error();
      c.Entries.push_back({kind.value(), std::move(name).value(), std::move(value).value()});
    }
  }

  // Moves a successful result into the variant alternative of type T. T therefore decides the
  // value's kind, and an error passes through unchanged.
  template <class T>
  static Result<nbtValue> wrap(Result<T> r) {
    if (!r) return r.error();
    return nbtValue{std::move(r).value()};
  }

  // Lists and compounds recurse here; every other kind is read by leaf(), kept out of line so that its
  // temporaries do not enlarge each level of the recursion.
  Result<nbtValue> payload(std::uint8_t kind, int depth) {
    if (kind != tagList && kind != tagCompound) return leaf(kind);
    // The root is depth 0 and its entries are depth 1, so a compound or list at depth 512 is still
    // read and one at 513 is refused before the recursion goes further.
    if (depth > kNbtMaxDepth) {
      return Error(format("NBT 묶음이 %d단계보다 깊게 겹쳐 있습니다", kNbtMaxDepth));  // nested too deeply
    }
    if (kind == tagList) return list(depth);
    return wrap(compound(depth));
  }

  [[gnu::noinline]] Result<nbtValue> leaf(std::uint8_t kind) {
    switch (kind) {
      case tagByte:
        return wrap(u8());
      case tagShort:
        return wrap(fixed<std::int16_t>());
      case tagInt:
        return wrap(fixed<std::int32_t>());
      case tagLong:
        return wrap(fixed<std::int64_t>());
      case tagFloat: {
        auto bits = fixed<std::uint32_t>();
        if (!bits) return bits.error();
        // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f.
        return nbtValue{std::bit_cast<float>(bits.value())};
      }
      case tagDouble: {
        auto bits = fixed<std::uint64_t>();
        if (!bits) return bits.error();
        return nbtValue{std::bit_cast<double>(bits.value())};
      }
      case tagByteArray:
        return array<std::uint8_t>(tagByte);
      case tagString:
        return wrap(str());
      case tagIntArray:
        return array<std::int32_t>(tagInt);
      case tagLongArray:
        return array<std::int64_t>(tagLong);
      default:
        // Reached by compound entries of a kind above 12. Kind 0 ends a compound earlier, and
        // count() refuses it for a list with elements.
        return unknownKind(kind);
    }
  }

  // A view, so the caller's bytes must outlive the reader; the tree copies what it keeps and does
  // not depend on them.
  std::string_view data_;
  std::size_t pos_ = 0;
};

class nbtWriter {
 public:
  std::string buf;

  Result<void> compound(const nbtCompound& c) {
    for (const auto& e : c.Entries) {
      // Kind 0 has to be stopped here: an empty value has index 0 too, so it would pass the match
      // test in payload() and make std::get throw in its default case.
      if (e.Type < tagByte || e.Type > tagLongArray) return unwritableKind(e.Type);
      buf.push_back(static_cast<char>(e.Type));
      if (auto r = str(e.Name); !r) return r;
      if (auto r = payload(e.Type, e.Value); !r) return r;
    }
    buf.push_back(static_cast<char>(tagEnd));
    return {};
  }

  Result<void> str(std::string_view s) {
    if (s.size() > std::numeric_limits<std::uint16_t>::max()) {
      return Error(format("NBT 문자열이 너무 깁니다: %d바이트", s.size()));  // the String is too long
    }
    fixed(static_cast<std::uint16_t>(s.size()));
    buf.append(s);
    return {};
  }

 private:
  template <class T>
  void fixed(T v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    // Highest byte first, the reverse of the reader's loop: 258 as a uint16_t gives 01, then 02.
    // The shift is signed so that it can drop below zero and end the loop.
    for (int shift = 8 * (sizeof(T) - 1); shift >= 0; shift -= 8) buf.push_back(static_cast<char>(u >> shift));
  }

  Result<void> count(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      return Error(format("NBT 항목이 너무 많습니다: %d개", n));  // more elements than a count can hold
    }
    fixed(static_cast<std::int32_t>(n));
    return {};
  }

  template <class T>
  Result<void> array(const std::vector<T>& items) {
    if (auto r = count(items.size()); !r) return r;
    for (T v : items) fixed(v);
    return {};
  }

  Result<void> list(const nbtList& l) {
    // An empty list may carry any element kind, as the reader allows; only a list with elements
    // needs one that can be written.
    if (!l.Items.empty() && (l.Elem < tagByte || l.Elem > tagLongArray)) return unwritableKind(l.Elem);
    buf.push_back(static_cast<char>(l.Elem));
    if (auto r = count(l.Items.size()); !r) return r;
    for (const auto& item : l.Items) {
      if (auto r = payload(l.Elem, item); !r) return r;
    }
    return {};
  }

  Result<void> payload(std::uint8_t kind, const nbtValue& v) {
    // Must come before the switch, because each std::get below throws if the variant holds another
    // type.
    if (v.V.index() != kind) {
      return Error(format("NBT 값이 항목 종류 %d에 맞지 않습니다", kind));  // the value does not match its kind
    }
    switch (kind) {
      case tagByte:
        fixed(std::get<std::uint8_t>(v.V));
        return {};
      case tagShort:
        fixed(std::get<std::int16_t>(v.V));
        return {};
      case tagInt:
        fixed(std::get<std::int32_t>(v.V));
        return {};
      case tagLong:
        fixed(std::get<std::int64_t>(v.V));
        return {};
      case tagFloat:
        fixed(std::bit_cast<std::uint32_t>(std::get<float>(v.V)));
        return {};
      case tagDouble:
        fixed(std::bit_cast<std::uint64_t>(std::get<double>(v.V)));
        return {};
      case tagByteArray:
        return array(std::get<std::vector<std::uint8_t>>(v.V));
      case tagString:
        return str(std::get<std::string>(v.V));
      case tagList:
        return list(std::get<nbtList>(v.V));
      case tagCompound:
        return compound(std::get<nbtCompound>(v.V));
      case tagIntArray:
        return array(std::get<std::vector<std::int32_t>>(v.V));
      default:
        return array(std::get<std::vector<std::int64_t>>(v.V));  // tagLongArray: the index matched
    }
  }
};

}  // namespace

Result<nbtCompound> nbtParse(std::string_view data) { return nbtReader(data).root(); }

Result<std::string> nbtSerialize(const nbtCompound& root) {
  nbtWriter w;
  // Writes the root's kind and name by hand, as compound() emits just the entries and the closing
  // byte. An empty root gives four bytes: 0A 00 00 00.
  w.buf.push_back(static_cast<char>(tagCompound));
  w.buf.append(2, '\0');  // the empty root name
  if (auto r = w.compound(root); !r) return r.error();
  return std::move(w.buf);
}

}  // namespace tavoro
