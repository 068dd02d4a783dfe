#include "tools/showing/date_template.hpp"

#include <chrono>
#include <cstring>
#include <ctime>

#include "render/hebrew_text.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
#include "tools/showing/time_conversions.hpp"
#include "tools/text/quoting.hpp"

namespace qorvelin::tools {

namespace {

// Windows-1255 codes of the Hebrew geresh and gershayim.
constexpr char hebrew_geresh = '\xD7';
constexpr char hebrew_gershayim = '\xD8';

bool one_of(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// Whether modifier and conversion name a piece; any other is written as it
// stands, as date does.
bool known_conversion(char modifier, int colons, char conversion) {
  if (is_time_conversion(conversion, modifier == ':' ? colons : 0) &&
      (modifier == 0 || modifier == ':')) {
    return true;
  }
  switch (modifier) {
    case 0:
      return one_of("demYyABnt%", conversion);
    case 'O':
      return one_of("demYy", conversion);
    case 'E':
      return conversion == 'A' || conversion == 'B';
    case ':':
      return one_of("aAbBdjmUwWxyYFDe", conversion);
    default:
      return false;
  }
}

}  // namespace

void date_template::piece::put(std::string_view text) {
  size = text.copy(bytes, sizeof bytes);
}

bool date_template::compile(std::string_view text, const template_options& options,
                            std::string& problem) {
  options_ = options;
  shows_time_ = false;
  items_.clear();
  const bool utf8_text = is_valid_utf8(text);

  // Literal text in the output encoding, at the end of the last literal item.
  const auto add_literal = [&](std::string_view literal) {
    if (literal.empty()) return true;
    if (items_.empty() || items_.back().conversion != 0) items_.emplace_back();
    std::string& to = items_.back().text;
    if (!utf8_text) {
      if (options.encoding == template_encoding::utf8) {
        to.append(converter_.convert(literal));
      } else {
        to.append(literal);
      }
      return true;
    }
    if (options.encoding == template_encoding::utf8) {
      to.append(literal);
      return true;
    }
    while (!literal.empty()) {
      char32_t c = 0;
      const std::string_view sequence = literal.substr(0, utf8_sequence(literal, c));
      literal.remove_prefix(sequence.size());
      char byte = 0;
      if (!windows_1255_byte(c, byte)) {
        problem = "format " + quoted(sequence) + ": no such character in Windows-1255";
        return false;
      }
      to += byte;
    }
    return true;
  };

  std::size_t literal_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      ++i;
      continue;
    }
    if (!add_literal(text.substr(literal_start, i - literal_start))) return false;
    item it;
    std::size_t j = i + 1;
    for (; j < text.size() && one_of("-_0^", text[j]); ++j) {
      if (text[j] == '^') {
        it.upper = true;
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
    if (j < text.size() && one_of("EO:", text[j])) it.modifier = text[j++];
    // %::z and %:::z, as date has them.
    if (it.modifier == ':') it.colons = 1;
    while (it.modifier == ':' && it.colons < 3 && j + 1 < text.size() && text[j] == ':') {
      ++it.colons;
      ++j;
    }
    if (j < text.size() && known_conversion(it.modifier, it.colons, text[j])) {
      it.conversion = text[j++];
      shows_time_ = shows_time_ || is_time_conversion(it.conversion, it.colons);
      items_.push_back(std::move(it));
    } else {
      // The character after the modifiers, whole, with them.
      if (j < text.size()) j += utf8_text ? utf8_sequence_length(text.substr(j)) : 1;
      if (!add_literal(text.substr(i, j - i))) return false;
    }
    i = j;
    literal_start = j;
  }
  return add_literal(text.substr(literal_start));
}

bool date_template::make_piece(const item& it, const hebrew_date& date, std::int64_t count,
                               const local_instant& instant, piece& p, std::string& problem) const {
  p.size = 0;
  p.numeric = false;
  if (is_time_conversion(it.conversion, it.colons)) {
    p.size = write_time_conversion(it.conversion, it.colons, instant, p.bytes, sizeof p.bytes,
                                   p.numeric);
    return true;
  }
  numeral_scratch scratch{};
  const auto put_number = [&](std::int32_t value, std::int32_t digits, char fill) {
    std::string number = std::to_string(value);
    if (number.size() < static_cast<std::size_t>(digits))
      number.insert(0, digits - number.size(), fill);
    p.put(number);
    p.numeric = true;
  };
  const auto put_bytes = [&](const std::uint8_t* bytes, std::int32_t length) {
    p.put({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)});
  };

  if (it.modifier == ':') {
    const std::chrono::sys_days day = host_epoch + std::chrono::days(count);
    const std::chrono::year_month_day ymd(day);
    const int year = static_cast<int>(ymd.year());
    if (year < 1 || year > last_gregorian_template_year) {
      problem = "the Gregorian conversions (%:) take the years 1 to " +
                std::to_string(last_gregorian_template_year);
      return false;
    }
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.tm_wday = static_cast<int>(std::chrono::weekday(day).c_encoding());
    t.tm_yday = static_cast<int>((day - std::chrono::sys_days(ymd.year() / 1 / 1)).count());
    // C89's conversions alone, which every C library has; the others by them.
    const char conversion[3] = {'%', it.conversion == 'e' ? 'd' : it.conversion, 0};
    const char* format = it.conversion == 'F'   ? "%Y-%m-%d"
                         : it.conversion == 'D' ? "%m/%d/%y"
                                                : conversion;
    p.size = std::strftime(p.bytes, sizeof p.bytes, format, &t);
    if (it.conversion == 'e' && p.bytes[0] == '0') p.bytes[0] = ' ';
    p.numeric = p.size > 0 && std::strspn(p.bytes, " 0123456789") == p.size;
    return true;
  }
  if (it.modifier == 'E') {
    p.put(it.conversion == 'A' ? weekday_english_name(date.weekday) : latin_month_name(date.month));
    return true;
  }
  if (it.modifier == 'O') {
    switch (it.conversion) {
      case 'd':
      case 'e':
        put_bytes(scratch.day, day_numeral(date.day, scratch));
        break;
      case 'm':
        put_bytes(month_numeral(date.month), month_numeral_length(date.month));
        break;
      case 'Y':
        put_bytes(scratch.year, write_year_numeral(date.year, scratch));
        break;
      default: {  // 'y': the letters after the thousands letter and its geresh
        const std::int32_t below = date.year % 1000;
        if (below == 0) {
          put_bytes(scratch.year, write_year_numeral(date.year, scratch));
        } else {
          // The ending depends on the remainder alone; alef stands in for the
          // thousands letter, which years from 23000 on lack.
          const std::int32_t length = write_year_numeral(1000 + below, scratch);
          put_bytes(scratch.year + 2, length - 2);
        }
        break;
      }
    }
  } else {
    switch (it.conversion) {
      case 'd':
        put_number(date.day, 2, '0');
        return true;
      case 'e':
        put_number(date.day, 2, ' ');
        return true;
      case 'm':
        put_number(date.month, 2, '0');
        return true;
      case 'Y':
        put_number(date.year, 1, '0');
        return true;
      case 'y':
        put_number(date.year % 1000, 3, '0');
        return true;
      case 'A':
        put_bytes(weekday_name(date.weekday), weekday_name_length(date.weekday));
        break;
      case 'B':
        put_bytes(month_name(date.month), month_name_length(date.month));
        // "אדר ב'" in running text, where the field has "אדר-ב'".
        for (std::size_t k = 0; k < p.size; ++k) {
          if (p.bytes[k] == '-') p.bytes[k] = ' ';
        }
        break;
      case 'n':
        p.put("\n");
        return true;
      case 't':
        p.put("\t");
        return true;
      default:  // '%'
        p.put("%");
        return true;
    }
  }
  // A Hebrew text of the tables: its marks as asked.
  if (options_.marks == template_marks::hebrew) {
    for (std::size_t k = 0; k < p.size; ++k) {
      if (p.bytes[k] == static_cast<char>(geresh)) p.bytes[k] = hebrew_geresh;
      if (p.bytes[k] == static_cast<char>(gershayim)) p.bytes[k] = hebrew_gershayim;
    }
  }
  return true;
}

void date_template::append(const item& it, piece& p, std::string& out) {
  padded_.assign(p.bytes, p.size);
  // A number's own padding: the zeros or blanks before its last digit.
  char fill = ' ';
  if (p.numeric) {
    std::size_t leading = 0;
    while (leading + 1 < padded_.size() && (padded_[leading] == '0' || padded_[leading] == ' ')) {
      ++leading;
    }
    fill = padded_[0] == ' ' ? ' ' : '0';
    if (it.pad == '-') padded_.erase(0, leading);
    if (it.pad == '_' || it.pad == '0')
      padded_.replace(0, leading, leading, it.pad == '_' ? ' ' : '0');
  }
  if (it.pad == '_') fill = ' ';
  if (it.pad == '0') fill = '0';
  // One byte a character in Windows-1255.
  if (it.pad != '-' && padded_.size() < static_cast<std::size_t>(it.width)) {
    padded_.insert(0, static_cast<std::size_t>(it.width) - padded_.size(), fill);
  }
  if (it.upper) {
    for (char& c : padded_) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  append_encoded(padded_, out);
}

void date_template::append_encoded(std::string_view windows_1255, std::string& out) {
  if (options_.encoding == template_encoding::utf8) {
    out.append(converter_.convert(windows_1255));
  } else {
    out.append(windows_1255);
  }
}

bool date_template::write(const hebrew_date& date, std::int64_t count, const local_instant& instant,
                          std::string& out, std::string& problem) {
  out.clear();
  piece p;
  for (const item& it : items_) {
    if (it.conversion == 0) {
      out.append(it.text);
      continue;
    }
    if (!make_piece(it, date, count, instant, p, problem)) return false;
    append(it, p, out);
  }
  return true;
}

}  // namespace qorvelin::tools
