#include "tools/reading/hebrew_reading.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "render/hebrew_text.hpp"
#include "render/host_days.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"
#include "tools/text/text_encoding.hpp"

namespace qorvelin::tools {

namespace {

// The text is first brought to one byte a character: ASCII in lower case,
// Hebrew letters as their Windows-1255 codes (0xE0 alef .. 0xFA tav),
// Cyrillic letters as the Windows-1251 codes of their capitals (0xC0 А ..
// 0xDF Я), every form of geresh as ' and of gershayim as ", every dash as -.
// Hebrew and Cyrillic words below are spelled in those codes.
constexpr unsigned char first_letter = 0xE0;
constexpr unsigned char last_letter = 0xFA;
constexpr unsigned char first_cyrillic = 0xC0;

bool is_letter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= first_letter && b <= last_letter;
}

// Numeral values of alef .. tav; the final forms count as their letters.
constexpr std::array<std::int32_t, 27> letter_values = {
    1,  2,  3,  4,  5,  6,   7,   8,   9,     // alef .. tet
    10, 20, 20, 30, 40, 40,  50,  50,  60,    // yod, final kaf, kaf, lamed, final mem, mem, ..
    70, 80, 80, 90, 90, 100, 200, 300, 400};  // ayin .. tav
// Places in the alphabet, the thousands letter's meaning in a year.
constexpr std::array<std::int32_t, 27> letter_places = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                        10, 11, 11, 12, 13, 13, 14, 14, 15,
                                                        16, 17, 17, 18, 18, 19, 20, 21, 22};

std::int32_t letter_value(char c) {
  return letter_values[static_cast<unsigned char>(c) - first_letter];
}
std::int32_t letter_place(char c) {
  return letter_places[static_cast<unsigned char>(c) - first_letter];
}

// Stands for a character that has no place in a date, so that the word
// holding it is the one named in the message.
constexpr char unreadable = '\x01';

// One character in the one-byte form, or 0 to drop it: the vowel points and
// cantillation marks (general category Mn in U+0591 to U+05C7) and the
// bidirectional controls, which a web page or word processor adds and which
// change nothing the date says. The Latin letters with marks that month
// names in Romanian, Hungarian, French and Spanish carry (Tişrei, Ádár,
// Tévet) are read as their plain letters.
int from_code_point(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? static_cast<int>(c - 'A' + 'a') : static_cast<int>(c);
  if (c >= 0x05D0 && c <= 0x05EA) return static_cast<int>(first_letter + (c - 0x05D0));
  if (c >= 0x0410 && c <= 0x044F) return first_cyrillic + static_cast<int>((c - 0x0410) % 32);
  switch (c) {
    case 0x00C1:  // Á á Â â
    case 0x00E1:
    case 0x00C2:
    case 0x00E2:
      return 'a';
    case 0x00C9:  // É é
    case 0x00E9:
      return 'e';
    case 0x0124:  // Ĥ ĥ
    case 0x0125:
      return 'h';
    case 0x015E:  // Ş ş, and Ș ș with the comma below that Romanian prefers
    case 0x015F:
    case 0x0218:
    case 0x0219:
      return 's';
    case 0x05F3:  // Hebrew geresh
    case 0x2018:
    case 0x2019:
    case 0x00B4:
      return '\'';
    case 0x05F4:  // Hebrew gershayim
    case 0x201C:
    case 0x201D:
      return '"';
    case 0x05BE:  // maqaf
    case 0x2010:
    case 0x2013:
    case 0x2014:
      return '-';
    case 0x00A0:
      return ' ';
    default:
      if (is_hebrew_mark(c)) return 0;
      return is_bidi_control(c) ? 0 : unreadable;
  }
}

// Valid UTF-8 is read as UTF-8, anything else as Windows-1255: Hebrew letters
// in Windows-1255 are bytes that UTF-8 never has after a lead byte.
// No date is longer; the forms are read in fixed buffers, without allocation.
constexpr std::size_t longest_text = 96;
struct one_byte_text {
  char bytes[longest_text];
  std::size_t starts[longest_text];  // where each character starts in the text
  std::size_t size = 0;
  std::string_view view() const { return {bytes, size}; }
};

bool to_one_byte_form(std::string_view text, one_byte_text& out, std::string& problem) {
  const bool utf8 = is_valid_utf8(text);
  out.size = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = utf8 ? utf8_sequence(text.substr(at), c) : 1;
    if (!utf8) c = windows_1255_character(static_cast<unsigned char>(text[at]));
    int one_byte = c == 0 ? unreadable : from_code_point(c);  // a NUL, or no character
    // A combining Latin mark (H̲echvan, or Tévet with its accent apart) on a
    // Latin letter; with no letter to sit on it is no part of a date.
    if (c >= 0x0300 && c <= 0x036F) {
      const char before = out.size > 0 ? out.bytes[out.size - 1] : ' ';
      one_byte = before >= 'a' && before <= 'z' ? 0 : unreadable;
    }
    if (one_byte != 0) {
      if (out.size == longest_text) {
        problem = "not a Hebrew date: too long";
        return false;
      }
      out.starts[out.size] = at;
      out.bytes[out.size++] = static_cast<char>(one_byte);
    }
    at += length;
  }
  return true;
}

// The words of a date: weekday, day, month (two words for "Adar II") and
// year (two for "ה' תשפ"ה"), "יום" before a weekday, "לחודש" before the
// month and "שנת" before the year; more are no date.
struct word_list {
  static constexpr std::size_t most = 10;
  std::string_view words[most];
  std::size_t count = 0;
  bool too_many = false;
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  std::string_view operator[](std::size_t i) const { return words[i]; }
};

bool is_separator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

word_list split_words(std::string_view text) {
  word_list list;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_separator(text[i])) {
      if (i > start) {
        if (list.count == word_list::most) {
          list.too_many = true;
          break;
        }
        list.words[list.count++] = text.substr(start, i - start);
      }
      start = i + 1;
    }
  }
  return list;
}

struct name_entry {
  std::string_view name;
  std::int32_t code;
};

// Month names beside render's, which are looked up first (month_code_of):
// the other Hebrew spellings, and in Latin and Cyrillic letters every
// spelling hebcal writes, in English with its Sephardic and Ashkenazic
// spellings (Sh'vat, Teves, Cheshvon, Odor, Iyyor, Nison, Sivon, Ov) and in
// each of its other languages (Romanian Tişrei as tisrei, German Tischrei,
// Russian Тишрей), and the other common ones. Apostrophes are all ' by now.
constexpr name_entry other_month_words[] = {
    {"tishri", 1},
    {"tishrei", 1},
    {"tishre", 1},
    {"tisrei", 1},
    {"tischrei", 1},
    {"\xE7\xF9\xE5\xE5\xEF", 2},      // חשוון
    {"\xEE\xF8\xE7\xF9\xE5\xEF", 2},  // מרחשון
    {"\xEE\xF8\xE7\xF9\xE5\xE5\xEF", 2},
    {"heshvan", 2},
    {"cheshvan", 2},
    {"cheshvon", 2},
    {"chesvan", 2},
    {"hesvan", 2},
    {"marheshvan", 2},
    {"marcheshvan", 2},
    {"hesvon", 2},
    {"cheschwan", 2},
    {"jeshvan", 2},
    {"hechvan", 2},
    {"\xEB\xF1\xEC\xE9\xE5", 3},  // כסליו
    {"kislev", 3},
    {"chislev", 3},
    {"kislew", 3},
    {"kislav", 3},
    {"kiszlev", 3},
    {"tevet", 4},
    {"teves", 4},
    {"teyves", 4},
    {"teveth", 4},
    {"tebeth", 4},
    {"teives", 4},
    {"tewet", 4},
    {"sh'vat", 5},
    {"shevat", 5},
    {"shvat", 5},
    {"shebat", 5},
    {"svat", 5},
    {"savat", 5},
    {"schwat", 5},
    {"chevat", 5},
    {"adar", 6},
    {"odor", 6},
    {"\xE5\xE0\xE3\xF8", 14},  // ואדר
    {"veadar", 14},
    {"ve'adar", 14},
    {"nisan", 7},
    {"nissan", 7},
    {"nison", 7},
    {"niszan", 7},
    {"\xE0\xE9\xF8", 8},  // איר
    {"iyar", 8},
    {"iyyar", 8},
    {"iyyor", 8},
    {"aior", 8},
    {"aiar", 8},
    {"ijar", 8},
    {"\xF1\xE9\xE5\xE5\xEF", 9},  // סיוון
    {"sivan", 9},
    {"sivon", 9},
    {"siwan", 9},
    {"szivan", 9},
    {"tammuz", 10},
    {"tamuz", 10},
    {"tammus", 10},
    {"tammouz", 10},
    {"av", 11},
    {"ov", 11},
    {"ab", 11},
    {"aw", 11},
    {"elul", 12},
    {"eloul", 12},
    {"\xD2\xC8\xD8\xD0\xC5\xC9", 1},  // Тишрей
    {"\xD5\xC5\xD8\xC2\xC0\xCD", 2},  // Хешван
    {"\xCA\xC8\xD1\xCB\xC5\xC2", 3},  // Кислев
    {"\xD2\xC5\xC2\xC5\xD2", 4},      // Тевет
    {"\xD8\xC2\xC0\xD2", 5},          // Шват
    {"\xC0\xC4\xC0\xD0", 6},          // Адар
    {"\xCD\xC8\xD1\xC0\xCD", 7},      // Нисан
    {"\xC8\xDF\xD0", 8},              // Ияр
    {"\xD1\xC8\xC2\xC0\xCD", 9},      // Сиван
    {"\xD2\xC0\xCC\xD3\xC7", 10},     // Тамуз
    {"\xC0\xC2", 11},                 // Ав
    {"\xDD\xCB\xD3\xCB", 12},         // Элул
};

// What follows Adar in a leap year: 13 for Adar I, 14 for Adar II.
constexpr name_entry adar_words[] = {
    {"i", 13},
    {"1", 13},
    {"a", 13},
    {"aleph", 13},
    {"alef", 13},
    {"rishon", 13},
    {"\xE0'", 13},
    {"\xE0", 13},                  // א
    {"\xF8\xE0\xF9\xE5\xEF", 13},  // ראשון
    {"ii", 14},
    {"2", 14},
    {"b", 14},
    {"bet", 14},
    {"beth", 14},
    {"beit", 14},
    {"beis", 14},
    {"sheni", 14},
    {"\xE1'", 14},
    {"\xE1", 14},          // ב
    {"\xF9\xF0\xE9", 14},  // שני
};

// Weekday names beside render's, which are looked up first
// (weekday_of_word): Friday with two yods, and the English names.
constexpr name_entry other_weekday_words[] = {
    {"\xF9\xE9\xF9\xE9", 6},  // שישי
    {"sunday", 1},           {"sun", 1}, {"monday", 2},   {"mon", 2}, {"tuesday", 3}, {"tue", 3},
    {"wednesday", 4},        {"wed", 4}, {"thursday", 5}, {"thu", 5}, {"friday", 6},  {"fri", 6},
    {"saturday", 7},         {"sat", 7}, {"shabbat", 7},
};

constexpr std::string_view day_word = "\xE9\xE5\xED";      // יום, before a weekday
constexpr std::string_view menachem = "\xEE\xF0\xE7\xED";  // מנחם, before Av
constexpr std::string_view shabbat_letter = "\xF9";        // ש after יום
constexpr std::string_view hebrew_mar = "\xEE\xF8";        // מר, before Heshvan
constexpr std::string_view mar = "mar";                    // before Cheshvan
constexpr char prefix_bet = '\xE1';                        // ב before a month: "בניסן"
// "of the month" before a month, "(in the) year" before a year: "ט"ו לחודש
// ניסן שנת תשפ"ה", as a deed or an invitation is dated; לחדש is the spelling
// without vav.
constexpr std::string_view month_words[] = {"\xEC\xE7\xE5\xE3\xF9", "\xEC\xE7\xE3\xF9"};
constexpr std::string_view year_words[] = {"\xF9\xF0\xFA", "\xE1\xF9\xF0\xFA"};
// The thousands letter of the years 5000 to 5999 written without its geresh,
// as libhdate writes them and formal Hebrew dates them: התשפ"ז.
constexpr char thousands_he = '\xE4';

bool is_one_of(std::string_view word, std::span<const std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

template <std::size_t count>
std::int32_t look_up(const name_entry (&table)[count], std::string_view word) {
  for (const name_entry& entry : table) {
    if (entry.name == word) return entry.code;
  }
  return 0;
}

// A month's code from its name: the Hebrew name as the format writes it
// (Tishri to Elul; the two Adars of a leap year are read as Adar with a
// suffix), or another spelling.
std::int32_t month_code_of(std::string_view word) {
  for (std::uint8_t code = 1; code <= 12; ++code) {
    if (word == month_name_chars(code)) return code;
  }
  return look_up(other_month_words, word);
}

// A weekday, 1 = Sunday .. 7 = Saturday, from its name.
std::int32_t weekday_of_word(std::string_view word) {
  for (std::uint8_t weekday = 1; weekday <= 7; ++weekday) {
    if (word == weekday_name_chars(weekday)) return weekday;
  }
  return look_up(other_weekday_words, word);
}

// A Hebrew numeral: letters in falling order of value with a geresh or
// gershayim among them, after an optional thousands letter and its geresh.
// `thousands` is that letter's place, 0 without one.
bool parse_numeral(std::string_view word, std::int32_t& thousands, std::int32_t& value) {
  thousands = 0;
  value = 0;
  const bool doubled_gershayim = word.size() > 3 && word[1] == '\'' && word[2] == '\'';  // ט''ו
  if (word.size() >= 3 && is_letter(word[0]) && word[1] == '\'' && !doubled_gershayim) {
    thousands = letter_place(word[0]);
    word.remove_prefix(2);
    if (word == "'") return true;  // a whole thousand: ו''
  }
  std::int32_t last = 1000;
  std::int32_t letters = 0;
  std::int32_t marks = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '\'' || c == '"') {
      // Two apostrophes stand for a gershayim where the keyboard has none:
      // ט''ו.
      if (c == '\'' && i + 1 < word.size() && word[i + 1] == '\'') ++i;
      ++marks;
      continue;
    }
    if (!is_letter(c) || letter_value(c) > last) return false;
    last = letter_value(c);
    value += last;
    ++letters;
  }
  return letters > 0 && marks <= 1 && value < 1000;
}

// The English ordinal ending of a day: 1st, 2nd, 3rd, 4th, 11th, 22nd.
std::string_view ordinal_suffix(std::int32_t day) {
  if (day % 100 >= 11 && day % 100 <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// A day: digits, digits with their ordinal ending as hebcal writes them
// ("15th of Sh'vat"; a wrong ending is taken for a typing mistake, as GNU date
// does), or a numeral without thousands.
bool parse_day_word(std::string_view word, std::int32_t& day) {
  std::size_t digits = 0;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
  if (digits > 0 && all_digits(word.substr(0, digits))) {
    day = digits_value(word.substr(0, digits));
    return digits == word.size() || word.substr(digits) == ordinal_suffix(day);
  }
  std::int32_t thousands = 0;
  return parse_numeral(word, thousands, day) && thousands == 0;
}

// A year's numeral: as parse_numeral reads one, or with ה and no geresh for
// the thousands (התשפ"ז). No numeral starts with ה and a letter of more value.
bool parse_year_numeral(std::string_view word, std::int32_t& thousands, std::int32_t& value) {
  if (parse_numeral(word, thousands, value)) return true;
  if (word.size() < 3 || word[0] != thousands_he || !is_letter(word[1]) ||
      letter_value(word[1]) <= letter_value(thousands_he) ||
      !parse_numeral(word.substr(1), thousands, value) || thousands != 0) {
    return false;
  }
  thousands = letter_place(thousands_he);
  return true;
}

// A year: digits as they are, or a numeral; without its thousands letter in
// the given millennium. "ה' תשפ"ה", with a blank after the thousands, is
// read as one numeral; "שנת" may stand before it.
bool parse_year_words(const word_list& words, std::size_t from, std::int32_t millennium,
                      std::int32_t& year) {
  if (from + 1 < words.size() && is_one_of(words[from], year_words)) ++from;
  if (words.size() == from + 1 && all_digits(words[from])) {
    year = digits_value(words[from]);
    return true;
  }
  std::string_view joined;
  char both[longest_text];
  if (words.size() == from + 2 && words[from].size() == 2 && is_letter(words[from][0]) &&
      words[from][1] == '\'') {
    both[0] = words[from][0];
    both[1] = '\'';
    const std::string_view rest = words[from + 1];
    rest.copy(both + 2, rest.size());
    joined = {both, rest.size() + 2};
  } else if (words.size() == from + 1) {
    joined = words[from];
  } else {
    return false;
  }
  std::int32_t thousands = 0, value = 0;
  if (!parse_year_numeral(joined, thousands, value)) return false;
  if (thousands == 0 && value == 0) return false;
  year = (thousands != 0 ? thousands : millennium - 1) * 1000 + value;
  return true;
}

// The first word of a two-word month, with or without ב before it: 11 for
// Menachem (Av), 2 for Mar (Heshvan), else 0.
std::int32_t two_word_month(std::string_view word) {
  if (word.size() > 1 && word[0] == prefix_bet) word.remove_prefix(1);
  if (word == menachem || word == "menachem") return 11;
  return word == hebrew_mar || word == mar ? 2 : 0;
}

// A month's code from one word, with or without ב before it ("בניסן").
std::int32_t month_word_code(std::string_view word) {
  const std::int32_t code = month_code_of(word);
  if (code != 0 || word.size() < 2 || word[0] != prefix_bet) return code;
  return month_code_of(word.substr(1));
}

// A month at words[at], with Adar's I or II after it when `after` words are
// still left for the rest of the date. Advances `at` past it.
std::int32_t parse_month_words(const word_list& words, std::size_t& at, std::size_t after) {
  if (at >= words.size()) return 0;
  std::string_view word = words[at];
  // Two-word names, apart or joined by a dash: Menachem Av, במנחם אב,
  // Mar Cheshvan, מר-חשון.
  std::string_view second;
  std::size_t taken = 2;
  const std::size_t dash = word.find('-');
  if (dash != std::string_view::npos) {
    second = word.substr(dash + 1);
    taken = 1;
  } else if (at + 1 < words.size()) {
    second = words[at + 1];
  }
  if (const std::int32_t named = two_word_month(word.substr(0, dash)); named != 0) {
    if (month_code_of(second) != named) return 0;
    at += taken;
    return named;
  }
  std::string_view suffix;
  if (dash != std::string_view::npos) {
    suffix = second;
    word = word.substr(0, dash);
  } else if (word.size() > 4 && word.starts_with("adar")) {
    suffix = word.substr(4);  // Adar1, AdarII
    word = word.substr(0, 4);
  }
  const std::int32_t code = month_word_code(word);
  ++at;
  if (code == 0) return 0;
  if (code != 6) return suffix.empty() ? code : 0;
  if (!suffix.empty()) return look_up(adar_words, suffix);
  if (words.size() - at > after) {
    if (const std::int32_t adar = look_up(adar_words, words[at]); adar != 0) {
      ++at;
      return adar;
    }
  }
  return code;
}

// [weekday] day month year, or [weekday] month day year.
bool parse_words(const word_list& words, std::int32_t millennium, hebrew_date_text& date) {
  std::size_t at = 0;
  if (!words.empty() && words[0] == day_word && words.size() > 1) {
    at = 1;  // יום ראשון, or יום א'
    date.weekday = weekday_of_word(words[1]);
    std::int32_t thousands = 0, value = 0;
    if (date.weekday == 0 && words[1].size() == 2 && parse_numeral(words[1], thousands, value) &&
        value <= 7) {
      date.weekday = value;
    }
    // ש for Shabbat, with or without its geresh: hdate's "יום ש".
    if (words[1] == shabbat_letter ||
        (words[1].size() == 2 && words[1][0] == shabbat_letter[0] && words[1][1] == '\'')) {
      date.weekday = 7;
    }
    if (date.weekday == 0) return false;
    at = 2;
  } else if (!words.empty()) {
    date.weekday = weekday_of_word(words[0]);
    if (date.weekday != 0) at = 1;
  }
  if (at < words.size() && parse_day_word(words[at], date.day)) {
    std::size_t next = at + 1;
    // hebcal's "15th of Nisan", and "ט"ו לחודש ניסן"
    if (next < words.size() && (words[next] == "of" || is_one_of(words[next], month_words))) {
      ++next;
    }
    date.month = parse_month_words(words, next, 1);
    return date.month != 0 && parse_year_words(words, next, millennium, date.year);
  }
  std::size_t next = at;
  date.month = parse_month_words(words, next, 2);
  return date.month != 0 && next < words.size() && parse_day_word(words[next], date.day) &&
         parse_year_words(words, next + 1, millennium, date.year);
}

// Whether a word can stand in some place of a date: the first that cannot is
// the one a refusal names.
bool is_date_word(std::string_view word) {
  if (word == "of" || word == day_word || two_word_month(word) != 0 ||
      is_one_of(word, month_words) || is_one_of(word, year_words) || weekday_of_word(word) != 0 ||
      look_up(adar_words, word) != 0) {
    return true;
  }
  std::int32_t day = 0, thousands = 0, value = 0;
  if (parse_day_word(word, day) || parse_year_numeral(word, thousands, value)) return true;
  word_list alone;
  alone.words[alone.count++] = word;
  std::size_t at = 0;
  return parse_month_words(alone, at, 0) != 0;
}

// YEAR-MM-DD or YEAR/MM/DD with the month codes, as Gregorian dates are read.
bool parse_numeric(std::string_view text, hebrew_date_text& date) {
  std::string_view year, month, day;
  if (!split_date(text, year, month, day)) return false;
  date.year = digits_value(year);
  date.month = digits_value(month);
  date.day = digits_value(day);
  return true;
}

// The word after `at`'s blanks and commas, and `at` moved past it.
std::string_view next_word(std::string_view text, std::size_t& at) {
  while (at < text.size() && is_separator(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !is_separator(text[at])) ++at;
  return text.substr(start, at - start);
}

// "1/1/2025" (month first, as hebcal writes it), "1.1.2025" (day first,
// hebcal -e and hdate -S), "2025-01-01" or "2025/1/1": the three numbers in
// the order YEAR-MONTH-DAY, or false. The year has four digits.
bool numeric_gregorian(std::string_view word, std::string& iso) {
  const char separator = word.find('.') != std::string_view::npos   ? '.'
                         : word.find('/') != std::string_view::npos ? '/'
                                                                    : '-';
  std::string_view parts[3];
  for (std::string_view& part : parts) {
    const std::size_t end = std::min(word.find(separator), word.size());
    part = word.substr(0, end);
    if (!all_digits(part) || part.size() > 4) return false;
    word.remove_prefix(std::min(end + 1, word.size()));
  }
  if (!word.empty()) return false;
  std::string_view year = parts[0], month = parts[1], day = parts[2];
  if (separator == '.') {
    year = parts[2], month = parts[1], day = parts[0];
  } else if (separator == '/' && parts[0].size() != 4) {
    year = parts[2], month = parts[0], day = parts[1];
  }
  if (year.size() != 4 || month.size() > 2 || day.size() > 2) return false;
  iso.assign(year).append("-").append(month).append("-").append(day);
  return true;
}

// An English month name in any case, 1 to 12, else 0.
std::int32_t gregorian_month_of(std::string_view word) {
  for (std::int32_t month = 1; month <= 12; ++month) {
    const std::string_view name = gregorian_month_names[month - 1];
    if (name.size() == word.size() && std::equal(name.begin(), name.end(), word.begin(),
                                                 [](char a, char b) { return (a | 0x20) == b; })) {
      return month;
    }
  }
  return 0;
}

// The Gregorian date that hebcal -d and hdate print before the Hebrew one,
// at the start of the one-byte text:
//   1/1/2025 1st of Tevet, 5785                 hebcal -d, the month first
//   1.1.2025 א׳ טֵבֵת תשפ״ה                     hebcal -d -e, the day first
//   2025-01-01 1st of Tevet, 5785               hebcal -d -g
//   Friday, 1 January 2027, כ"ב בטבת התשפ"ז     hdate (the weekday may be left out)
// Its length in the text, 0 when the text starts with none or has nothing
// after it; `date.gregorian_*` filled. False for a head of that form that
// names no day, with the Gregorian reader's reason.
bool read_gregorian_head(std::string_view text, hebrew_date_text& date, std::size_t& length,
                         std::string& problem) {
  length = 0;
  std::size_t at = 0;
  std::string_view word = next_word(text, at);
  // hdate's weekday is an English name; a head starts with it or a digit.
  const auto starts_with_ascii_letter = [](std::string_view w) {
    return !w.empty() && w.front() >= 'a' && w.front() <= 'z';
  };
  const std::int32_t weekday = starts_with_ascii_letter(word) ? weekday_of_word(word) : 0;
  if (weekday != 0) word = next_word(text, at);
  if (word.empty() || word.front() < '0' || word.front() > '9') return true;
  std::string iso;
  if (!numeric_gregorian(word, iso)) {
    if (word.size() > 2 || !all_digits(word)) return true;
    const std::string_view day = word;
    const std::int32_t month = gregorian_month_of(next_word(text, at));
    const std::string_view year = next_word(text, at);
    if (month == 0 || year.size() != 4 || !all_digits(year)) return true;
    iso.assign(year).append("-").append(std::to_string(month)).append("-").append(day);
  }
  std::size_t rest = at;
  if (next_word(text, rest).empty()) return true;
  if (!parse_gregorian_date(iso, date.gregorian_day, problem)) return false;
  date.gregorian_given = true;
  date.gregorian_weekday = weekday;
  length = at;
  return true;
}

constexpr const char* latin_month_names[14] = {"Tishri", "Heshvan", "Kislev", "Tevet",  "Shevat",
                                               "Adar",   "Nisan",   "Iyar",   "Sivan",  "Tammuz",
                                               "Av",     "Elul",    "Adar I", "Adar II"};
constexpr const char* english_weekday_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

}  // namespace

const char* latin_month_name(std::int32_t month_code) {
  return month_code >= 1 && month_code <= 14 ? latin_month_names[month_code - 1] : "?";
}

const char* weekday_english_name(std::int32_t weekday) {
  return weekday >= 1 && weekday <= 7 ? english_weekday_names[weekday - 1] : "?";
}

bool parse_hebrew_date_text(std::string_view text, std::int32_t millennium, hebrew_date_text& date,
                            std::string& problem) {
  date = {};
  if (parse_numeric(text, date)) return true;
  one_byte_text one_byte;
  if (!to_one_byte_form(text, one_byte, problem)) return false;
  date = {};
  std::size_t head = 0;
  if (!read_gregorian_head(one_byte.view(), date, head, problem)) return false;
  const word_list words = split_words(one_byte.view().substr(head));
  if (!words.too_many && parse_words(words, millennium, date)) return true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (is_date_word(words[i])) continue;
    // The word as the user wrote it, with its points and marks.
    const auto first = static_cast<std::size_t>(words[i].data() - one_byte.bytes);
    const std::size_t end = first + words[i].size();
    const std::size_t from = one_byte.starts[first];
    const std::size_t to = end < one_byte.size ? one_byte.starts[end] : text.size();
    problem = "not a Hebrew date: " + quoted(text.substr(from, to - from)) + " is not part of one";
    return false;
  }
  problem =
      "not a Hebrew date: give [weekday] day month year, in Hebrew letters or with a Latin month "
      "name, or YEAR-MM-DD with month codes";
  return false;
}

bool looks_like_hebrew_date(std::string_view text) {
  hebrew_date_text date;
  std::string problem;
  if (parse_hebrew_date_text(text, default_millennium, date, problem)) {
    return date.year > 4000 || !parse_numeric(text, date);
  }
  one_byte_text one_byte;
  if (!to_one_byte_form(text, one_byte, problem)) return false;
  const word_list words = split_words(one_byte.view());
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t at = i;
    if (parse_month_words(words, at, 0) != 0) return true;
  }
  return false;
}

bool parse_hebrew_month(std::string_view text, std::int32_t millennium, hebrew_date_text& date,
                        std::string& problem) {
  date = {};
  const std::size_t dash = text.find_first_of("-/");
  if (dash != std::string_view::npos && all_digits(text.substr(0, dash)) &&
      all_digits(text.substr(dash + 1)) && text.size() - dash - 1 <= 2) {
    date.year = digits_value(text.substr(0, dash));
    date.month = digits_value(text.substr(dash + 1));
    return true;
  }
  if (parse_hebrew_date_text("1 " + std::string(text), millennium, date, problem) &&
      date.weekday == 0 && !date.gregorian_given) {
    date.day = 0;
    return true;
  }
  problem = "not a Hebrew month: give YEAR-MM with a month code, or a month name and a year";
  return false;
}

bool resolve_hebrew_date(const hebrew_date_text& named, day_number& number, hebrew_date& date,
                         std::string& problem) {
  switch (day_number_from_hebrew_date(named.year, named.month, named.day, number)) {
    case hebrew_date_check::ok:
      break;
    case hebrew_date_check::year_out_of_range:
      problem = "no such date: the year " + std::to_string(named.year) + " is outside " +
                std::to_string(first_hebrew_year) + " to " + std::to_string(last_hebrew_year);
      return false;
    case hebrew_date_check::month_not_in_year: {
      const bool leap = hebrew_month_length(named.year, 13) != 0;
      const std::string year = std::to_string(named.year);
      if (named.month < 1 || named.month > 14) {
        problem = "no month code " + std::to_string(named.month) + ": the codes are 1 to 14";
      } else if (leap) {
        problem = "no such date: " + year + " is a leap year, with Adar I and Adar II";
      } else {
        problem = "no such date: " + year + " is a common year, with Adar only";
      }
      return false;
    }
    case hebrew_date_check::day_not_in_month:
      problem = "no such date: " + std::string(latin_month_name(named.month)) + " " +
                std::to_string(named.year) + " has " +
                std::to_string(hebrew_month_length(named.year, named.month)) + " days";
      return false;
  }
  // A day number the calendar itself gave, so inside its range.
  hebrew_date_from_day_number(number, date);
  // Made only for a message: "15 Nisan 5785".
  const auto named_date = [&named] {
    return std::to_string(named.day) + " " + latin_month_name(named.month) + " " +
           std::to_string(named.year);
  };
  if (named.weekday != 0 && date.weekday != named.weekday) {
    problem = "wrong weekday: " + named_date() + " is a " + weekday_english_name(date.weekday) +
              ", not a " + weekday_english_name(named.weekday);
    return false;
  }
  if (!named.gregorian_given) return true;
  const std::int64_t day = host_day_of_day_number(number);
  if (named.gregorian_weekday != 0 && named.gregorian_weekday != date.weekday &&
      day == named.gregorian_day) {
    problem = "wrong weekday: " + iso_date_of_host_day(day) + " is a " +
              weekday_english_name(date.weekday) + ", not a " +
              weekday_english_name(named.gregorian_weekday);
    return false;
  }
  if (day != named.gregorian_day) {
    problem = "the dates disagree: " + named_date() + " is " + iso_date_of_host_day(day) +
              ", not " + iso_date_of_host_day(named.gregorian_day);
    return false;
  }
  return true;
}

bool parse_hebrew_date(std::string_view text, std::int32_t millennium, std::int64_t& count,
                       std::string& problem) {
  hebrew_date_text named;
  day_number number = 0;
  hebrew_date date{};
  if (!parse_hebrew_date_text(text, millennium, named, problem) ||
      !resolve_hebrew_date(named, number, date, problem)) {
    return false;
  }
  count = host_day_of_day_number(number);
  return true;
}

}  // namespace qorvelin::tools
