#include "tools/showing/date_template.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "render/hebrew_text.hpp"
#include "tools/reading/gregorian_reading.hpp"
#include "tools/reading/hebrew_reading.hpp"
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
bool known_conversion(char modifier, char conversion) {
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

bool date_template::compile(std::string_view text, template_marks marks, std::string& problem) {
  marks_ = marks;
  items_.clear();
  gregorian_ = false;
  most_filled_ = 0;
  // The template's text stays in its own encoding; the writer converts it.
  // ASCII is the same bytes in both, and goes with the pieces in one run.
  const bool utf8_text = is_valid_utf8(text);
  const bool ascii_text =
      std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  literal_kind_ = utf8_text && !ascii_text ? text_kind::utf8 : text_kind::windows_1255;

  // Literal text at the end of the last literal item.
  const auto add_literal = [&](std::string_view literal) {
    if (literal.empty()) return true;
    if (items_.empty() || items_.back().conversion != 0) items_.emplace_back();
    items_.back().text.append(literal);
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
    if (j < text.size() && known_conversion(it.modifier, text[j])) {
      it.conversion = text[j++];
      gregorian_ = gregorian_ || it.modifier == ':';
      // A piece, padded to its width at most, or a literal copied.
      most_filled_ += static_cast<std::size_t>(it.width) > largest_piece
                          ? static_cast<std::size_t>(it.width)
                          : largest_piece;
      items_.push_back(std::move(it));
    } else {
      // The character after the modifiers, whole, with them.
      if (j < text.size()) j += utf8_text ? utf8_sequence_length(text.substr(j)) : 1;
      if (!add_literal(text.substr(i, j - i))) return false;
    }
    i = j;
    literal_start = j;
  }
  add_literal(text.substr(literal_start));
  for (const item& it : items_) most_filled_ += it.text.size();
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

void date_template::make_piece(const item& it, const hebrew_date& date, std::int64_t count,
                               piece& p) const {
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
    const int year = static_cast<int>(ymd.year());  // in range: write() has seen to it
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
    char text[largest_piece];
    const std::size_t size = std::strftime(text, sizeof text, format, &t);
    if (it.conversion == 'e' && text[0] == '0') text[0] = ' ';
    p.numeric = size > 0 && std::strspn(text, " 0123456789") == size;
    p.put({text, size});
    return;
  }
  if (it.modifier == 'E') {
    p.put(it.conversion == 'A' ? weekday_english_name(date.weekday) : latin_month_name(date.month));
    return;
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
        return;
      case 'e':
        put_number(date.day, 2, ' ');
        return;
      case 'm':
        put_number(date.month, 2, '0');
        return;
      case 'Y':
        put_number(date.year, 1, '0');
        return;
      case 'y':
        put_number(date.year % 1000, 3, '0');
        return;
      case 'A':
        put_bytes(weekday_name(date.weekday), weekday_name_length(date.weekday));
        break;
      case 'B':
        put_bytes(month_name(date.month), month_name_length(date.month));
        // "אדר ב'" in running text, where the field has "אדר-ב'".
        for (std::size_t k = p.start; k < p.to.size(); ++k) {
          if (p.to[k] == '-') p.to[k] = ' ';
        }
        break;
      case 'n':
        p.put("\n");
        return;
      case 't':
        p.put("\t");
        return;
      default:  // '%'
        p.put("%");
        return;
    }
  }
  // A Hebrew text of the tables: its marks as asked.
  if (marks_ == template_marks::hebrew) {
    for (std::size_t k = p.start; k < p.to.size(); ++k) {
      if (p.to[k] == static_cast<char>(geresh)) p.to[k] = hebrew_geresh;
      if (p.to[k] == static_cast<char>(gershayim)) p.to[k] = hebrew_gershayim;
    }
  }
}

void date_template::pad(const item& it, const piece& p) {
  if (it.pad == 0 && it.width == 0 && !it.upper) return;  // as it is
  const std::size_t start = p.start;
  const auto padded = [&] { return std::string_view(filled_).substr(start); };
  // A number's own padding: the zeros or blanks before its last digit.
  char fill = ' ';
  if (p.numeric) {
    std::size_t leading = 0;
    while (leading + 1 < padded().size() &&
           (filled_[start + leading] == '0' || filled_[start + leading] == ' ')) {
      ++leading;
    }
    fill = filled_[start] == ' ' ? ' ' : '0';
    if (it.pad == '-') filled_.erase(start, leading);
    if (it.pad == '_' || it.pad == '0')
      filled_.replace(start, leading, leading, it.pad == '_' ? ' ' : '0');
  }
  if (it.pad == '_') fill = ' ';
  if (it.pad == '0') fill = '0';
  // One byte a character in Windows-1255.
  if (it.pad != '-' && padded().size() < static_cast<std::size_t>(it.width)) {
    filled_.insert(start, static_cast<std::size_t>(it.width) - padded().size(), fill);
  }
  if (it.upper) {
    for (std::size_t k = start; k < filled_.size(); ++k) {
      const char c = filled_[k];
      if (c >= 'a' && c <= 'z') filled_[k] = static_cast<char>(c - 'a' + 'A');
    }
  }
}

bool date_template::write(const hebrew_date& date, std::int64_t count, std::vector<text_run>& runs,
                          std::string& problem) {
  if (gregorian_) {
    const std::chrono::year_month_day ymd(host_epoch + std::chrono::days(count));
    const int year = static_cast<int>(ymd.year());
    if (year < 1 || year > last_gregorian_template_year) {
      problem = "the Gregorian conversions (%:) take the years 1 to " +
                std::to_string(last_gregorian_template_year);
      return false;
    }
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
      make_piece(it, date, count, p);
      pad(it, p);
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
