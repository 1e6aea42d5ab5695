#include "base/textfmt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tavoro {
namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length and the code point, or length 1 and -1 for an
// invalid byte (overlong forms, surrogates and values past U+10FFFF are invalid too).
std::pair<std::size_t, long> decodeUTF8(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return {1, b0};
  std::size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || b0 > 0xF4 || i + len > text.size()) return {1, -1};
  long cp = b0 & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return {1, -1};
    cp = (cp << 6) | (b & 0x3F);
  }
  static const long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {1, -1};
  return {len, cp};
}

// Characters shown as escapes inside quotes: controls, and the invisible spaces, format characters and
// non-characters that would make a quoted name look different from what it is.
bool printable(long cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
  if (cp == 0xA0 || cp == 0xAD || cp == 0x3000 || cp == 0xFEFF) return false;
  if ((cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F)) return false;
  if ((cp >= 0xFFF0 && cp <= 0xFFFB) || (cp & 0xFFFE) == 0xFFFE || (cp >= 0xFDD0 && cp <= 0xFDEF)) return false;
  return true;
}

// East Asian Wide and Fullwidth characters: a console gives each two columns. Characters of ambiguous width
// (the bar's block cells, the middle dot) take one, as they do in the console's UTF-8 mode.
bool wide(long cp) {
  static constexpr std::pair<long, long> kWide[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
      {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
      {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
      {0x30000, 0x3FFFD}};
  for (const auto& [first, last] : kWide)
    if (cp >= first && cp <= last) return true;
  return false;
}

// How a character ends when read aloud in Korean, which is what picks a particle's form.
enum class sound { vowel, consonant, rieul, unknown };

// Characters after a value that are not read aloud: the particle belongs to what they close or follow.
bool passedOver(long cp) {
  static constexpr std::u32string_view kSilent =
      U" \t\u00a0\u3000"                                       // blanks
      U")]}>\"'\u2019\u201d"                                   // ASCII brackets and quotes, ’ ”
      U"\u3009\u300b\u300d\u300f\u3011\u3015\uff09\uff3d\uff5d";  // 〉 》 」 』 】 〕 ） ］ ｝
  return cp >= 0 && kSilent.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

bool isLatin(long cp) { return cp >= 0 && cp < 0x80 && std::isalpha(static_cast<int>(cp)); }

sound soundOf(long cp) {
  if (cp >= 0xAC00 && cp <= 0xD7A3) {
    const long finalConsonant = (cp - 0xAC00) % 28;  // 0: none, 8: ㄹ
    return finalConsonant == 0 ? sound::vowel : finalConsonant == 8 ? sound::rieul : sound::consonant;
  }
  if (cp >= '0' && cp <= '9') {
    // 영 일 이 삼 사 오 육 칠 팔 구; a longer number ends in the same sound (십, 백, 천, 만 after a 0).
    static constexpr sound digits[] = {sound::consonant, sound::rieul, sound::vowel,     sound::consonant,
                                       sound::vowel,     sound::vowel, sound::consonant, sound::rieul,
                                       sound::rieul,     sound::vowel};
    return digits[cp - '0'];
  }
  if (isLatin(cp)) {
    // Letter names: 엘 and 알 end in ㄹ, 엠 and 엔 in a consonant, every other name in a vowel (에이, 비, 씨, …).
    const int c = std::tolower(static_cast<int>(cp));
    return c == 'l' || c == 'r' ? sound::rieul : c == 'm' || c == 'n' ? sound::consonant : sound::vowel;
  }
  return sound::unknown;
}

bool latinVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// A Latin word as a Korean reads it. One letter, or an abbreviation of up to four capitals ("SMP", "MC"), is
// read letter by letter; any other word by the usual reading of its ending: Pack 팩, Magic 매직, Game 게임 and
// Castle 캐슬 end in a consonant, Tank 탱크, Server 서버, Mod 모드 and Forge 포지 in a vowel.
sound latinWordSound(std::string_view word) {
  const bool abbreviation = word.size() <= 4 && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isupper(static_cast<unsigned char>(c));
  });
  if (word.size() == 1 || abbreviation) return soundOf(static_cast<unsigned char>(word.back()));
  const auto lower = [&](std::size_t fromEnd) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(word[word.size() - fromEnd])));
  };
  const char last = lower(1), before = lower(2);
  switch (last) {
    case 'm':
    case 'n': return sound::consonant;
    case 'l': return sound::rieul;
    case 'g': return before == 'n' ? sound::consonant : sound::vowel;  // -ng as in Ring 링, else 그 (Bug 버그)
    case 'k':
      if (before == 'c') return sound::consonant;  // -ck: 팩, 블록
      [[fallthrough]];
    case 'p':
    case 't':
    case 'c':
    case 'b': return latinVowel(before) ? sound::consonant : sound::vowel;  // Top 탑, but Camp 캠프
    case 'e':  // a silent e reads as the consonant before it: Game 게임, Online 온라인, Castle 캐슬
      if (before == 'm' || before == 'n') return sound::consonant;
      return before == 'l' ? sound::rieul : sound::vowel;
    default: return sound::vowel;  // vowels, -r (Server 서버) and d, g, s, x, z, f, v, h, w, y (모드, 박스)
  }
}

// The sound a value ends in. A run of Latin letters is judged as one word, so the particle follows its reading.
sound lastSound(std::string_view text) {
  sound last = sound::unknown;
  std::string word;          // the last run of Latin letters
  bool inWord = false;       // the last character read was one of its letters
  bool endsInWord = false;   // the last sounding character was one of its letters
  for (std::size_t i = 0; i < text.size();) {
    const auto [len, cp] = decodeUTF8(text, i);
    i += len;
    if (passedOver(cp)) {
      inWord = false;
      continue;
    }
    endsInWord = isLatin(cp);
    if (!endsInWord) {
      inWord = false;
      last = soundOf(cp);
      continue;
    }
    if (!inWord) word.clear();
    word += static_cast<char>(cp);
    inWord = true;
  }
  return endsInWord ? latinWordSound(word) : last;
}

std::string hex(unsigned long value, int digits, const char* prefix) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%0*lx", prefix, digits, value);
  return buf;
}

}  // namespace

std::string quote(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    auto [len, cp] = decodeUTF8(text, i);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      default:
        if (cp < 0) out += hex(static_cast<unsigned char>(text[i]), 2, "\\x");
        else if (printable(cp)) out.append(text.substr(i, len));
        else if (cp < 0x80) out += hex(cp, 2, "\\x");
        else if (cp < 0x10000) out += hex(cp, 4, "\\u");
        else out += hex(cp, 8, "\\U");
    }
    i += len;
  }
  return out + "\"";
}

std::string withParticle(std::string_view value, std::string_view particle) {
  struct pair {
    std::string_view afterConsonant, afterVowel, unsure;
  };
  static constexpr pair kPairs[] = {
      {"을", "를", "을(를)"}, {"이", "가", "이(가)"},     {"은", "는", "은(는)"},
      {"과", "와", "과(와)"}, {"이라", "라", "(이)라"}, {"으로", "로", "(으)로"},
  };
  std::string out(value);
  for (const auto& p : kPairs) {
    if (particle != p.afterConsonant && particle != p.afterVowel) continue;
    switch (lastSound(value)) {
      case sound::vowel: return out.append(p.afterVowel);
      case sound::rieul: return out.append(p.afterConsonant == "으로" ? p.afterVowel : p.afterConsonant);
      case sound::consonant: return out.append(p.afterConsonant);
      case sound::unknown: return out.append(p.unsure);
    }
  }
  return out.append(particle);
}

std::size_t codePoints(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += decodeUTF8(text, i).first) ++n;
  return n;
}

std::size_t displayColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto [len, cp] = decodeUTF8(text, i);
    columns += wide(cp) ? 2 : 1;
    i += len;
  }
  return columns;
}

std::string_view cutToColumns(std::string_view text, std::size_t columns) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto [len, cp] = decodeUTF8(text, i);
    used += wide(cp) ? 2 : 1;
    if (used > columns) break;
    i += len;
  }
  return text.substr(0, i);
}

std::string formatArgs(std::string_view fmt, const std::vector<FormatArg>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 == fmt.size()) {
      out += fmt[i];
      continue;
    }
    std::size_t width = 0;
    std::size_t j = i + 1;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = width * 10 + (fmt[j++] - '0');
    if (j == fmt.size()) {
      out.append(fmt.substr(i));
      break;
    }
    const char verb = fmt[j];
    i = j;
    if (verb == '%') {
      out += '%';
      continue;
    }
    if (next == args.size()) {
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    std::string piece = verb == 'q' ? quote(args[next].text) : args[next].text;
    ++next;
    const std::size_t shown = codePoints(piece);
    if (shown < width) out.append(width - shown, ' ');
    out += piece;
  }
  return out;
}

}  // namespace tavoro
