#include "tools/showing/date_template.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

#include "render/hebrew_text.hpp"
#include "render/host_days.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/showing/time_conversions.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace {

// Windows-1255 codes of the Hebrew geresh and gershayim.
constexpr char hebrew_geresh = '\xD7';
constexpr char hebrew_gershayim = '\xD8';

bool one_of(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// The conversions of a date, in either calendar; those of the time are
// time_conversions.hpp's, and %N and %X.
constexpr std::string_view date_conversions = "aAbBcCdDeFgGhjmquUVwWxyY";
// Those that %:X takes to the Gregorian calendar; the time conversions are
// the same in both.
constexpr std::string_view gregorian_conversions = "aAbBcCdDeFgGhjmquUVwWxyYnt%HIklMNpPrRsSTXZ";
// Those that take the + flag's sign (date's "future years").
constexpr std::string_view year_conversions = "CyYgGF";
// Those that need the day's place in its year.
constexpr std::string_view year_place_conversions = "jUWVgG";

bool is_time_piece(char conversion) {
  return is_time_conversion(conversion, 0) || conversion == 'N' || conversion == 'X';
}

// Whether modifier and conversion name a piece; any other is written as it
// stands, as date does.
bool known_conversion(char modifier, char conversion) {
  switch (modifier) {
    case 0:
      return one_of(date_conversions, conversion) || is_time_piece(conversion) ||
             one_of("nt%", conversion);
    case 'O':
      return one_of("demYy", conversion);
    case 'E':
      return conversion == 'A' || conversion == 'B';
    case ':':
      return one_of(gregorian_conversions, conversion);
    default:
      return false;
  }
}

// The conversions made of others, in each calendar.
std::string_view parts_of(char modifier, char conversion) {
  const bool gregorian = modifier == ':';
  switch (conversion) {
    case 'F':
      return gregorian ? "%:Y-%:m-%:d" : "%Y-%m-%d";
    case 'D':
      // Day first, as dates are written in Israel; Gregorian as date has it.
      return gregorian ? "%:m/%:d/%:y" : "%d/%m/%y";
    case 'x':
      // \xE1 is bet, the "in" of "15 in Nisan", in Windows-1255.
      return gregorian ? "%:m/%:d/%:y" : "%Od \xE1%B %OY";
    case 'c':
      return gregorian ? "%:a %:b %:e %H:%M:%S %:Y" : "%A %x %T";
    case 'X':
      return "%T";
    default:
      return {};
  }
}

// The months of each season of the Hebrew year, named for the month it
// begins in: Tishri, Tevet, Nisan, Tammuz.
constexpr std::int32_t hebrew_season(std::int32_t month) {
  if (month >= 13) return 2;  // Adar I and II
  return (month - 1) / 3 + 1;
}

// The week number with weeks from `first_weekday` (1 = Sunday): week 0 holds
// the days before the year's first such weekday, as strftime's %U and %W.
constexpr std::int32_t week_of_year(std::int32_t day_of_year /* [1, 385] */,
                                    std::int32_t weekday /* [1, 7] */, std::int32_t first_weekday) {
  const std::int32_t days_into_week = (weekday - first_weekday + 7) % 7;  // [0, 6]
  return (day_of_year - 1 + 7 - days_into_week) / 7;
}

}  // namespace

namespace {

// A Hebrew week runs Sunday to Saturday and belongs to the year of its
// Shabbat, by which it is named; week 1 ends at the year's first Shabbat.
// (The ISO week's rule, with the week's Thursday, gives the Gregorian %V.)
void hebrew_year_place(day_number number, std::int32_t weekday, std::int32_t year,
                       std::int32_t& day_of_year, std::int32_t& week_year, std::int32_t& week) {
  const auto new_year = [](std::int32_t y) {
    day_number first = 0;
    day_number_from_hebrew_date(y, 1, 1, first);  // in range: y is at most 23762
    return first;
  };
  const day_number first = new_year(year);
  day_of_year = number - first + 1;
  const day_number shabbat = number + (7 - weekday);
  week_year = shabbat >= new_year(year + 1) ? year + 1 : year;
  const day_number year_first = week_year == year ? first : new_year(week_year);
  const day_number first_shabbat = year_first + 6 - year_first % 7;  // weekday = d % 7 + 1
  week = (shabbat - first_shabbat) / 7 + 1;
}

void gregorian_year_place(std::chrono::sys_days day, std::int32_t& day_of_year,
                          std::int32_t& week_year, std::int32_t& week) {
  namespace chrono = std::chrono;
  const chrono::year_month_day ymd(day);
  day_of_year = static_cast<std::int32_t>((day - chrono::sys_days(ymd.year() / 1 / 1)).count()) + 1;
  const chrono::sys_days thursday =
      day + chrono::days(4 - static_cast<std::int32_t>(chrono::weekday(day).iso_encoding()));
  const chrono::year thursday_year = chrono::year_month_day(thursday).year();
  week_year = static_cast<int>(thursday_year);
  week =
      static_cast<std::int32_t>((thursday - chrono::sys_days(thursday_year / 1 / 1)).count() / 7) +
      1;
}

}  // namespace

bool date_template::compile(std::string_view text, template_marks marks, std::string& problem) {
  marks_ = marks;
  items_.clear();
  gregorian_ = false;
  year_place_ = false;
  shows_time_ = false;
  most_filled_ = 0;
  // The template's text stays in its own encoding; the writer converts it.
  // ASCII is the same bytes in both, and goes with the pieces in one run.
  const bool utf8_text = is_valid_utf8(text);
  const bool ascii_text =
      std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  literal_kind_ = utf8_text && !ascii_text ? text_kind::utf8 : text_kind::windows_1255;
  if (!compile_items(text, utf8_text, items_, problem)) return false;
  for (const item& it : items_) most_filled_ += it.text.size();
  return true;
}

bool date_template::compile_items(std::string_view text, bool utf8_text, std::vector<item>& items,
                                  std::string& problem) {
  // Literal text at the end of the last literal item.
  const auto add_literal = [&](std::string_view literal) {
    if (literal.empty()) return;
    if (items.empty() || items.back().conversion != 0) items.emplace_back();
    items.back().text.append(literal);
  };

  std::size_t literal_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      ++i;
      continue;
    }
    add_literal(text.substr(literal_start, i - literal_start));
    item it;
    std::size_t j = i + 1;
    for (; j < text.size() && one_of("-_0+^#", text[j]); ++j) {
      if (text[j] == '^') {
        it.upper = true;
      } else if (text[j] == '#') {
        it.swap_case = true;
      } else {
        it.pad = text[j];
      }
    }
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
      it.width = it.width * 10 + (text[j] - '0');
      if (it.width > largest_template_width) {
        problem = "format: a field width above " + std::to_string(largest_template_width);
        return false;
      }
    }
    // %:z, %::z and %:::z are the zone; %:X for any other X the Gregorian X.
    std::size_t colons = 0;
    while (j + colons < text.size() && colons < 3 && text[j + colons] == ':') ++colons;
    bool known = false;
    if (colons > 0 && j + colons < text.size() && text[j + colons] == 'z') {
      it.colons = static_cast<std::uint8_t>(colons);
      j += colons;
      known = true;
    } else {
      if (j < text.size() && one_of("EO:", text[j])) it.modifier = text[j++];
      known = j < text.size() && known_conversion(it.modifier, text[j]);
    }
    if (known) {
      it.conversion = text[j++];
      it.as_it_is = it.pad == 0 && it.width == 0 && !it.upper && !it.swap_case;
      gregorian_ = gregorian_ || it.modifier == ':';
      if (const std::string_view parts = parts_of(it.modifier, it.conversion); !parts.empty()) {
        if (!compile_items(parts, false, it.parts, problem)) return false;
      }
      year_place_ = year_place_ || one_of(year_place_conversions, it.conversion);
      shows_time_ = shows_time_ || is_time_piece(it.conversion);
      // A piece, padded to its width at most, or a literal copied.
      most_filled_ += static_cast<std::size_t>(it.width) > largest_piece
                          ? static_cast<std::size_t>(it.width)
                          : largest_piece;
      items.push_back(std::move(it));
    } else {
      // The character after the modifiers, whole, with them.
      if (j < text.size()) j += utf8_text ? utf8_sequence_length(text.substr(j)) : 1;
      add_literal(text.substr(i, j - i));
    }
    i = j;
    literal_start = j;
  }
  add_literal(text.substr(literal_start));
  return true;
}

bool date_template::fits_windows_1255(std::string& problem) const {
  if (literal_kind_ == text_kind::windows_1255) return true;
  for (const item& it : items_) {
    std::string_view literal = it.text;
    while (!literal.empty()) {
      char32_t c = 0;
      const std::string_view sequence = literal.substr(0, utf8_sequence(literal, c));
      literal.remove_prefix(sequence.size());
      char byte = 0;
      if (!windows_1255_byte(c, byte)) {
        problem = "format " + quoted(sequence) + ": no such character in Windows-1255";
        return false;
      }
    }
  }
  return true;
}

void date_template::make_piece(const item& it, piece& p) const {
  if (!it.parts.empty()) {
    for (const item& part : it.parts) {
      if (part.conversion == 0) {
        p.put(part.text);
      } else {
        const std::size_t before = p.to.size();
        make_piece(part, p);
        // A year without its thousands letter (23000 on) in digits, as the
        // month view writes it, so that %x and %c end in a year.
        if (p.to.size() == before && part.modifier == 'O') p.put_number(hebrew_.year, 1, '0');
      }
    }
    // %F pads as a number, the others as text.
    p.numeric = it.conversion == 'F';
    p.fill = '0';
    p.big_year = it.conversion == 'F' && hebrew_.year > 9999;
    return;
  }
  const bool gregorian = it.modifier == ':';
  const calendar_fields& f = gregorian ? gregorian_fields_ : hebrew_;
  numeral_scratch scratch{};
  const auto put_number = [&](std::int64_t value, std::int32_t digits, char fill = '0') {
    p.put_number(value, digits, fill);
  };
  const auto put_bytes = [&](const std::uint8_t* bytes, std::int32_t length) {
    p.put({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)});
  };
  // The English names of the Gregorian date, as in the C locale.
  const auto put_english = [&](std::string_view name, bool abbreviated) {
    p.put(abbreviated ? name.substr(0, 3) : name);
  };

  if (it.modifier == 'E') {
    p.put(it.conversion == 'A' ? weekday_english_name(f.weekday) : latin_month_name(f.month));
    return;
  }
  if (it.modifier == 'O') {
    switch (it.conversion) {
      case 'd':
      case 'e':
        put_bytes(scratch.day, day_numeral(static_cast<std::uint8_t>(f.day), scratch));
        break;
      case 'm':
        put_bytes(month_numeral(static_cast<std::uint8_t>(f.month)),
                  month_numeral_length(static_cast<std::uint8_t>(f.month)));
        break;
      case 'Y':
        put_bytes(scratch.year, write_year_numeral(f.year, scratch));
        fifteen_as_people_write_it(f.year, p);
        break;
      default: {  // 'y': the letters after the thousands letter and its geresh
        const std::int32_t below = f.year % 1000;
        if (below == 0) {
          put_bytes(scratch.year, write_year_numeral(f.year, scratch));
        } else {
          // The ending depends on the remainder alone; alef stands in for the
          // thousands letter, which years from 23000 on lack.
          const std::int32_t length = write_year_numeral(1000 + below, scratch);
          put_bytes(scratch.year + 2, length - 2);
          fifteen_as_people_write_it(below, p);
        }
        break;
      }
    }
    use_marks(p);
    return;
  }
  // The Hebrew year's "century" and "last digits" are its thousands and what
  // is below them, as the year is written (ה'תשפ"ה, 5785: 5 and 785).
  const std::int32_t century = gregorian ? 100 : 1000;
  const std::int32_t short_digits = gregorian ? 2 : 3;
  switch (it.conversion) {
    case 'a':
      if (gregorian) {
        put_english(weekday_english_name(f.weekday), true);
      } else {
        // The weekday's letter, as calendars head their columns: א' .. ו', ש'.
        const char letter[2] = {
            static_cast<char>(f.weekday == 7 ? numeral_letter(21) : units_letter(f.weekday)),
            static_cast<char>(geresh)};
        p.put({letter, 2});
        use_marks(p);
      }
      return;
    case 'A':
      if (gregorian) {
        put_english(weekday_english_name(f.weekday), false);
        return;
      }
      put_bytes(weekday_name(static_cast<std::uint8_t>(f.weekday)),
                weekday_name_length(static_cast<std::uint8_t>(f.weekday)));
      use_marks(p);
      return;
    case 'b':
    case 'h':
    case 'B':
      if (gregorian) {
        put_english(gregorian_month_names[f.month - 1], it.conversion != 'B');
        return;
      }
      // Hebrew month names have no short forms: %b is %B.
      put_bytes(month_name(static_cast<std::uint8_t>(f.month)),
                month_name_length(static_cast<std::uint8_t>(f.month)));
      // "אדר ב'" in running text, where the field has "אדר-ב'".
      for (std::size_t k = p.start; k < p.to.size(); ++k) {
        if (p.to[k] == '-') p.to[k] = ' ';
      }
      use_marks(p);
      return;
    case 'C':
      put_number(f.year / century, gregorian ? 2 : 1);
      return;
    case 'd':
      put_number(f.day, 2);
      return;
    case 'e':
      put_number(f.day, 2, ' ');
      return;
    case 'g':
    case 'y':
      put_number((it.conversion == 'g' ? f.week_year : f.year) % century, short_digits);
      return;
    case 'G':
    case 'Y': {
      const std::int32_t year = it.conversion == 'G' ? f.week_year : f.year;
      put_number(year, gregorian ? 4 : 1);
      p.big_year = year > 9999;
      return;
    }
    case 'j':
      put_number(f.day_of_year, 3);
      return;
    case 'm':
      put_number(f.month, 2);
      return;
    case 'q':
      put_number(gregorian ? (f.month - 1) / 3 + 1 : hebrew_season(f.month), 1);
      return;
    case 'u':
      // The Hebrew weekdays are counted from Sunday, their first day.
      put_number(gregorian ? (f.weekday + 5) % 7 + 1 : f.weekday, 1);
      return;
    case 'U':
      put_number(week_of_year(f.day_of_year, f.weekday, 1), 2);
      return;
    case 'V':
      put_number(f.week, 2);
      return;
    case 'w':
      put_number(f.weekday - 1, 1);
      return;
    case 'W':
      put_number(week_of_year(f.day_of_year, f.weekday, 2), 2);
      return;
    case 'n':
      p.put("\n");
      return;
    case 't':
      p.put("\t");
      return;
    case '%':
      p.put("%");
      return;
    default:
      make_time_piece(it, p);
      return;
  }
}

void date_template::make_time_piece(const item& it, piece& p) const {
  if (it.conversion == 'N') {
    // Inputs name whole seconds. As date has it, a width is the number of
    // digits, - with a width leaves the fraction unpadded and _ pads it on
    // its right.
    p.put("0");
    if (it.pad != '-' || it.width == 0) {
      p.put(std::string((it.width != 0 ? static_cast<std::size_t>(it.width) : 9) - 1,
                        it.pad == '_' ? ' ' : '0'));
    }
    return;
  }
  char text[largest_piece];
  bool numeric = false;
  p.put({text,
         write_time_conversion(it.conversion, it.colons, *instant_, text, sizeof text, numeric)});
  // The offset pads as a signed number: %_z is " +300", as date writes it.
  p.numeric = numeric || it.conversion == 'z';
  p.fill = it.conversion == 'k' || it.conversion == 'l' ? ' ' : '0';
}

void date_template::piece::put_number(std::int64_t value, std::int32_t digits, char own_fill) {
  char text[24];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  const auto length = static_cast<std::int32_t>(end - text);
  if (length < digits) to.append(static_cast<std::size_t>(digits - length), own_fill);
  to.append(text, end);
  numeric = true;
  fill = own_fill;
}

void date_template::tet_for_yod(std::int32_t ending, piece& p) {
  // The numeral ends in yod, gershayim and he or vav: tet, gershayim and vav
  // or zayin, as people write 15 and 16 (and the day numerals have them).
  if (p.to.size() < p.start + 3) return;
  char* const last = p.to.data() + p.to.size() - 3;
  last[0] = static_cast<char>(numeral_letter(9));
  last[2] = static_cast<char>(numeral_letter(ending - 9));
}

void date_template::hebrew_marks(const piece& p) {
  for (std::size_t k = p.start; k < p.to.size(); ++k) {
    if (p.to[k] == static_cast<char>(geresh)) p.to[k] = hebrew_geresh;
    if (p.to[k] == static_cast<char>(gershayim)) p.to[k] = hebrew_gershayim;
  }
}

void date_template::pad(const item& it, const piece& p) {
  const std::size_t start = p.start;
  const auto length = [&] { return filled_.size() - start; };
  const std::size_t natural = length();
  char fill = ' ';
  std::size_t digits_at = start;  // where padding zeros go: after a sign
  if (p.numeric) {
    if (filled_[start] == '+' || filled_[start] == '-') ++digits_at;
    // The number's own padding: the zeros or blanks before the last digit of
    // its first run of digits, which a width or a flag replaces.
    std::size_t run_end = digits_at;
    while (run_end < filled_.size() && one_of("0123456789 ", filled_[run_end])) ++run_end;
    std::size_t leading = 0;
    while (digits_at + leading + 1 < run_end &&
           (filled_[digits_at + leading] == '0' || filled_[digits_at + leading] == ' ')) {
      ++leading;
    }
    fill = p.fill;
    if (it.pad != 0 || it.width != 0) filled_.erase(digits_at, leading);
    if (it.pad == '+' && one_of(year_conversions, it.conversion) &&
        (p.big_year || static_cast<std::size_t>(it.width) > natural)) {
      filled_.insert(start, 1, '+');
      ++digits_at;
    }
  }
  if (it.pad == '_') fill = ' ';
  if (it.pad == '0' || it.pad == '+') fill = '0';
  // Without a width, a flag pads a number to its own length. One byte a
  // character in Windows-1255.
  const std::size_t width = it.width != 0 ? static_cast<std::size_t>(it.width)
                            : p.numeric   ? natural
                                          : 0;
  if (it.pad != '-' && length() < width) {
    filled_.insert(fill == '0' ? digits_at : start, width - length(), fill);
  }
  // As date has them: ^ makes every Latin letter upper case but %P's; # the
  // names upper case and the zone and %p lower case.
  const bool names = it.modifier == 'E' || one_of("aAbBh", it.conversion);
  const bool lower =
      it.conversion == 'P' || (it.swap_case && !it.upper && one_of("Zp", it.conversion));
  if (lower || it.upper || (it.swap_case && names)) {
    for (std::size_t k = start; k < filled_.size(); ++k) {
      const char c = filled_[k];
      if (!lower && c >= 'a' && c <= 'z') filled_[k] = static_cast<char>(c - 'a' + 'A');
      if (lower && c >= 'A' && c <= 'Z') filled_[k] = static_cast<char>(c - 'A' + 'a');
    }
  }
}

bool date_template::write(const hebrew_date& date, std::int64_t count, const local_instant& instant,
                          std::vector<text_run>& runs, std::string& problem) {
  instant_ = &instant;
  hebrew_.year = date.year;
  hebrew_.month = date.month;
  hebrew_.day = date.day;
  hebrew_.weekday = date.weekday;
  if (year_place_) {
    hebrew_year_place(day_number_of_host_day(count), date.weekday, date.year, hebrew_.day_of_year,
                      hebrew_.week_year, hebrew_.week);
  }
  if (gregorian_) {
    const std::chrono::sys_days day = host_epoch + std::chrono::days(count);
    const std::chrono::year_month_day ymd(day);
    const int year = static_cast<int>(ymd.year());
    if (year < 1 || year > last_gregorian_template_year) {
      problem = "the Gregorian conversions (%:) take the years 1 to " +
                std::to_string(last_gregorian_template_year);
      return false;
    }
    gregorian_fields_.year = year;
    gregorian_fields_.month = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
    gregorian_fields_.day = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
    gregorian_fields_.weekday =
        static_cast<std::int32_t>(std::chrono::weekday(day).c_encoding()) + 1;
    gregorian_year_place(day, gregorian_fields_.day_of_year, gregorian_fields_.week_year,
                         gregorian_fields_.week);
  }
  runs.clear();
  filled_.clear();
  // The runs point into filled_, which never grows past this.
  filled_.reserve(most_filled_);
  std::size_t run_start = 0;  // of the run of pieces being written
  const auto end_run = [&] {
    if (filled_.size() > run_start) {
      runs.push_back({text_kind::windows_1255, std::string_view(filled_).substr(run_start)});
    }
    run_start = filled_.size();
  };
  for (const item& it : items_) {
    if (it.conversion != 0) {
      piece p{filled_, filled_.size()};
      make_piece(it, p);
      if (!it.as_it_is) pad(it, p);
    } else if (literal_kind_ == text_kind::windows_1255) {
      filled_.append(it.text);  // in the pieces' own encoding
    } else {
      end_run();
      runs.push_back({literal_kind_, it.text});
    }
  }
  end_run();
  return true;
}

}  // namespace qorvelin::tools
