#include "tools/text/visual_order.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "tools/text/quoting.hpp"
#include "tools/text/text_encoding.hpp"

#if defined(_WIN32)
// clang-format off: usp10.h needs the types of windows.h.
#include <usp10.h>
#include <windows.h>
// clang-format on
#else
#include <fribidi.h>
#endif

namespace qorvelin::tools {
namespace {

// Bidi_Mirroring_Glyph of the paired brackets of Unicode's BidiBrackets.txt,
// then of the quotation marks and comparison signs that dates and templates
// may hold; the mathematical operators are left out.
constexpr std::array<std::pair<char32_t, char32_t>, 66> mirror_pairs{{
    {0x0028, 0x0029}, {0x005B, 0x005D}, {0x007B, 0x007D}, {0x0F3A, 0x0F3B}, {0x0F3C, 0x0F3D},
    {0x169B, 0x169C}, {0x2045, 0x2046}, {0x207D, 0x207E}, {0x208D, 0x208E}, {0x2308, 0x2309},
    {0x230A, 0x230B}, {0x2329, 0x232A}, {0x2768, 0x2769}, {0x276A, 0x276B}, {0x276C, 0x276D},
    {0x276E, 0x276F}, {0x2770, 0x2771}, {0x2772, 0x2773}, {0x2774, 0x2775}, {0x27C5, 0x27C6},
    {0x27E6, 0x27E7}, {0x27E8, 0x27E9}, {0x27EA, 0x27EB}, {0x27EC, 0x27ED}, {0x27EE, 0x27EF},
    {0x2983, 0x2984}, {0x2985, 0x2986}, {0x2987, 0x2988}, {0x2989, 0x298A}, {0x298B, 0x298C},
    {0x298D, 0x2990}, {0x298F, 0x298E}, {0x2991, 0x2992}, {0x2993, 0x2994}, {0x2995, 0x2996},
    {0x2997, 0x2998}, {0x29D8, 0x29D9}, {0x29DA, 0x29DB}, {0x29FC, 0x29FD}, {0x2E22, 0x2E23},
    {0x2E24, 0x2E25}, {0x2E26, 0x2E27}, {0x2E28, 0x2E29}, {0x3008, 0x3009}, {0x300A, 0x300B},
    {0x300C, 0x300D}, {0x300E, 0x300F}, {0x3010, 0x3011}, {0x3014, 0x3015}, {0x3016, 0x3017},
    {0x3018, 0x3019}, {0x301A, 0x301B}, {0xFE59, 0xFE5A}, {0xFE5B, 0xFE5C}, {0xFE5D, 0xFE5E},
    {0xFF08, 0xFF09}, {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}, {0xFF5F, 0xFF60}, {0xFF62, 0xFF63},
    {0x003C, 0x003E}, {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2264, 0x2265}, {0xFE64, 0xFE65},
    {0xFF1C, 0xFF1E},
}};

constexpr char escape = '\x1b';

// A line in visual order, and for each of its characters the index of the
// character of the logical line it shows.
struct visual_text {
  std::string text;
  std::vector<std::size_t> logical_of;
};

// The length of the escape sequence ESC [ parameters final at the start of
// `text`, or 0.
std::size_t escape_sequence_length(std::string_view text) {
  if (text.size() < 2 || text[0] != escape || text[1] != '[') return 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
  }
  return 0;
}

#if defined(_WIN32)

// The characters of the text, one code point each; a byte that starts no
// valid sequence stands for itself, as FriBidi's decoder takes it.
std::vector<char32_t> characters_of(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    std::size_t length = utf8_sequence(text, c);
    if (length == 0) {
      c = static_cast<unsigned char>(text[0]);
      length = 1;
    }
    out.push_back(c);
    text.remove_prefix(length);
  }
  return out;
}

// The levels of the Unicode bidirectional algorithm for `text` (one per
// character) and whether its paragraph runs right to left, from Uniscribe.
std::vector<BYTE> bidi_levels(const std::vector<char32_t>& text, bool& right_to_left) {
  std::wstring wide;
  std::vector<std::size_t> character_of_unit;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= 0x10000) {
      wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      character_of_unit.insert(character_of_unit.end(), 2, i);
    } else {
      wide += static_cast<wchar_t>(c);
      character_of_unit.push_back(i);
    }
  }
  const int units = static_cast<int>(wide.size());
  std::vector<WORD> types(wide.size());
  if (!GetStringTypeW(CT_CTYPE2, wide.data(), units, types.data())) throw std::bad_alloc();

  // The first strong character sets the paragraph's direction (rules P2, P3).
  right_to_left = false;
  for (const WORD type : types) {
    if (type == C2_LEFTTORIGHT || type == C2_RIGHTTOLEFT) {
      right_to_left = type == C2_RIGHTTOLEFT;
      break;
    }
  }
  const BYTE paragraph_level = right_to_left ? 1 : 0;

  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = paragraph_level;
  // At most one item a unit, and never fewer than two asked for; the buffer
  // holds one more, the end.
  std::vector<SCRIPT_ITEM> items(wide.size() + 2);
  int item_count = 0;
  if (FAILED(ScriptItemize(wide.data(), units, static_cast<int>(items.size()) - 1, &control, &state,
                           items.data(), &item_count))) {
    throw std::bad_alloc();
  }
  std::vector<BYTE> levels(text.size(), paragraph_level);
  for (int k = 0; k < item_count; ++k) {
    for (int u = items[k].iCharPos; u < items[k + 1].iCharPos; ++u) {
      levels[character_of_unit[u]] = static_cast<BYTE>(items[k].a.s.uBidiLevel);
    }
  }
  // Rule L1, which items do not carry: a tab, the blanks before it and the
  // blanks that end the line are at the paragraph's level.
  bool resetting = true;
  for (std::size_t u = wide.size(); u-- > 0;) {
    if (types[u] == C2_SEGMENTSEPARATOR || types[u] == C2_BLOCKSEPARATOR) {
      resetting = true;
    } else if (types[u] != C2_WHITESPACE) {
      resetting = false;
    }
    if (resetting) levels[character_of_unit[u]] = paragraph_level;
  }
  return levels;
}

visual_text reordered(std::string_view logical_line) {
  const std::vector<char32_t> text = characters_of(logical_line);
  if (text.empty()) return {};
  bool right_to_left = false;
  const std::vector<BYTE> levels = bidi_levels(text, right_to_left);
  // Each character a run of its own: ScriptLayout then gives the visual
  // order of the characters, right-to-left runs turned round (rule L2).
  std::vector<int> visual_to_logical(text.size());
  if (FAILED(ScriptLayout(static_cast<int>(text.size()), levels.data(), visual_to_logical.data(),
                          nullptr))) {
    throw std::bad_alloc();
  }
  visual_text out;
  out.text.reserve(logical_line.size());
  for (const int v : visual_to_logical) {
    const auto i = static_cast<std::size_t>(v);
    if (is_bidi_control(text[i])) continue;
    append_utf8(out.text, (levels[i] & 1) != 0 ? mirrored_bracket(text[i]) : text[i]);
    out.logical_of.push_back(i);
  }
  return out;
}

#else

visual_text reordered(std::string_view logical_line) {
  if (logical_line.empty()) return {};
  // FriBidi counts in FriBidiStrIndex (int); its decoder writes at most one
  // character a byte.
  std::vector<FriBidiChar> text(logical_line.size());
  const FriBidiStrIndex length =
      fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, logical_line.data(),
                                 static_cast<FriBidiStrIndex>(logical_line.size()), text.data());
  const auto count = static_cast<std::size_t>(length);
  std::vector<FriBidiChar> visual(count + 1);
  std::vector<FriBidiStrIndex> logical_to_visual(count + 1);
  std::vector<FriBidiStrIndex> visual_to_logical(count + 1);
  FriBidiParType direction = FRIBIDI_PAR_ON;  // the first strong character's, else left to right
  if (fribidi_log2vis(text.data(), length, &direction, visual.data(), logical_to_visual.data(),
                      visual_to_logical.data(), nullptr) == 0) {
    throw std::bad_alloc();
  }
  const FriBidiStrIndex kept = fribidi_remove_bidi_marks(
      visual.data(), length, logical_to_visual.data(), visual_to_logical.data(), nullptr);
  if (kept < 0) throw std::bad_alloc();
  visual_text out;
  out.text.assign(4 * static_cast<std::size_t>(kept) + 1, '\0');
  out.text.resize(static_cast<std::size_t>(
      fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), kept, out.text.data())));
  out.logical_of.assign(visual_to_logical.begin(), visual_to_logical.begin() + kept);
  return out;
}

#endif

}  // namespace

std::string visual_line(std::string_view logical_line) {
  return reordered(logical_line).text;
}

std::string visual_cell(std::string_view logical_cell) {
  // The escape sequences out, each with the index of the character it
  // stands before.
  std::string text;
  std::vector<std::pair<std::size_t, std::string_view>> sequences;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < logical_cell.size();) {
    const std::string_view rest = logical_cell.substr(i);
    if (const std::size_t length = escape_sequence_length(rest); length != 0) {
      sequences.emplace_back(characters, rest.substr(0, length));
      i += length;
      continue;
    }
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(rest));
    text.append(rest.substr(0, length));
    ++characters;
    i += length;
  }
  // Blanks are one byte each: the margins' lengths count bytes and
  // characters alike.
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string::npos) return std::string(logical_cell);
  const std::size_t trail = text.size() - 1 - text.find_last_not_of(' ');
  const visual_text middle =
      reordered(std::string_view(text).substr(lead, text.size() - lead - trail));
  std::string shown = text.substr(0, lead) + middle.text + text.substr(text.size() - trail);
  if (sequences.empty()) return shown;

  // Where each logical character is shown (none for a mark left out).
  constexpr std::size_t not_shown = static_cast<std::size_t>(-1);
  std::vector<std::size_t> shown_at(characters, not_shown);
  const std::size_t middle_count = middle.logical_of.size();
  for (std::size_t v = 0; v < lead; ++v) shown_at[v] = v;
  for (std::size_t v = 0; v < middle_count; ++v) {
    // FriBidi's decoder may read a byte that is not UTF-8 as part of its
    // neighbour: it then counts fewer characters, never more.
    if (const std::size_t k = lead + middle.logical_of[v]; k < characters) shown_at[k] = lead + v;
  }
  for (std::size_t v = 0; v < trail; ++v)
    shown_at[characters - trail + v] = lead + middle_count + v;
  const std::size_t shown_count = lead + middle_count + trail;
  // The first shown place at or after logical character k.
  const auto place_of = [&](std::size_t k) {
    for (; k < characters; ++k) {
      if (shown_at[k] != not_shown) return shown_at[k];
    }
    return shown_count;
  };

  // A sequence and the next one (reverse video on, off) bound the span of
  // characters they cover: they go around the span's shown places, so that
  // they still cover the same characters. A last one alone stays before its
  // character.
  std::vector<std::pair<std::size_t, std::size_t>> placed;  // shown place, sequence
  for (std::size_t s = 0; s < sequences.size(); s += 2) {
    if (s + 1 == sequences.size()) {
      placed.emplace_back(place_of(sequences[s].first), s);
      break;
    }
    std::size_t low = shown_count;
    std::size_t high = 0;
    for (std::size_t k = sequences[s].first; k < sequences[s + 1].first; ++k) {
      if (shown_at[k] == not_shown) continue;
      low = std::min(low, shown_at[k]);
      high = std::max(high, shown_at[k] + 1);
    }
    if (low > high) low = high = place_of(sequences[s].first);
    placed.emplace_back(low, s);
    placed.emplace_back(high, s + 1);
  }
  std::sort(placed.begin(), placed.end());

  std::string out;
  auto next = placed.begin();
  std::size_t place = 0;
  for (std::size_t i = 0; i <= shown.size(); ++place) {
    for (; next != placed.end() && next->first == place; ++next) {
      out.append(sequences[next->second].second);
    }
    if (i == shown.size()) break;
    const std::size_t length =
        std::max<std::size_t>(1, utf8_sequence_length(std::string_view(shown).substr(i)));
    out.append(shown, i, length);
    i += length;
  }
  return out;
}

char32_t mirrored_bracket(char32_t c) {
  for (const auto& [open, close] : mirror_pairs) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
}

}  // namespace qorvelin::tools
