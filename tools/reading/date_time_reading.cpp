#include "tools/reading/date_time_reading.hpp"

#include <date/date.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <sstream>

#include "tools/reading/hebrew_reading.hpp"
#include "tools/text/quoting.hpp"
#include "tools/text/text_constants.hpp"

namespace qorvelin::tools {

namespace chrono = std::chrono;

namespace {

constexpr std::int64_t seconds_per_day = 86400;
// 1970-01-01, where the C library's clock starts, as a host day.
constexpr std::int64_t unix_epoch_host_day =
    (chrono::sys_days{chrono::year{1970} / 1 / 1} - host_epoch).count();

constexpr const char* not_a_time =
    "not a time of the form HH:MM[:SS], with Z, +HH, +HHMM or +HH:MM after it";

constexpr std::string_view outside_clock = "outside the years the C library's local time reaches";

// The text as a whole by one date::parse format: false unless every byte
// was taken.
template <class parsed>
bool parse_whole(std::string_view text, const char* format, parsed& value,
                 chrono::minutes* offset = nullptr) {
  std::istringstream in{std::string(text)};
  date::from_stream(in, format, value, static_cast<std::string*>(nullptr), offset);
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Seconds since 1970 of a local date and time read as if it were UTC.
std::int64_t seconds_as_utc(const civil_time& t) {
  return (host_day_of_date(t.date) - unix_epoch_host_day) * seconds_per_day + t.hour * 3600 +
         t.minute * 60 + t.second;
}

civil_time civil_of(const std::tm& t) {
  return {{std::int64_t{t.tm_year} + 1900, static_cast<unsigned>(t.tm_mon + 1),
           static_cast<unsigned>(t.tm_mday)},
          t.tm_hour,
          t.tm_min,
          t.tm_sec};
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ends_with_word(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  const std::string_view end = text.substr(text.size() - word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((end[i] | 0x20) != (word[i] | 0x20)) return false;
  }
  return true;
}

// The digits of the year, the last run of digits in a date written with
// its year last.
std::size_t year_digits_at_end(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_digit(text[text.size() - 1 - n])) ++n;
  return n;
}

// The length of the year of D/M/Y or D.M.Y, one separator throughout, the
// day and month of one or two digits; 0 for a text of another shape.
std::size_t year_last_length(std::string_view text, char separator) {
  const std::size_t first = text.find(separator);
  const std::size_t second =
      first == std::string_view::npos ? first : text.find(separator, first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string_view a = text.substr(0, first);
  const std::string_view b = text.substr(first + 1, second - first - 1);
  const std::string_view year = text.substr(second + 1);
  if (!all_digits(a) || !all_digits(b) || !all_digits(year) || a.size() > 2 || b.size() > 2) {
    return 0;
  }
  return year.size();
}

// Whether a date with a month name ends in a year of two digits after its
// day ("14 Jun 85", "Jun 14, 85").
bool ends_in_two_digit_year(std::string_view text) {
  if (year_digits_at_end(text) != 2 || text.size() < 3) return false;
  const std::string_view before = text.substr(0, text.size() - 2);
  for (const char c : before) {
    if (is_digit(c)) return true;
  }
  return false;
}

std::string two_digit_year_problem(std::string_view example) {
  return "a year of two digits: write it whole, or give --input-format with %y (" +
         std::string(example) + ")";
}

// "@1700000000", "@-1.5": the whole seconds toward the past, as GNU date
// takes a fraction.
bool parse_epoch_seconds(std::string_view text, std::int64_t& seconds, std::string& problem) {
  std::string_view number = text.substr(1);
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
  std::uint64_t magnitude = 0;
  const auto [stop, error] = std::from_chars(whole.data(), whole.data() + whole.size(), magnitude);
  bool fraction_digits = true;
  bool nonzero_fraction = false;
  for (const char c : fraction) {
    fraction_digits = fraction_digits && is_digit(c);
    nonzero_fraction = nonzero_fraction || (c != '0');
  }
  if (whole.empty() || stop != whole.data() + whole.size() || !fraction_digits ||
      (point != std::string_view::npos && fraction.empty())) {
    problem = "not a count of seconds after @";
    return false;
  }
  // Far enough for any year the C library shows, and clear of overflow.
  constexpr std::uint64_t largest = std::uint64_t{1} << 56;
  if (error == std::errc::result_out_of_range || magnitude > largest) {
    problem = std::string(outside_clock);
    return false;
  }
  const auto value = static_cast<std::int64_t>(magnitude);
  seconds = negative ? -value - (nonzero_fraction ? 1 : 0) : value;
  return true;
}

// A date with its year last: 06/14/1985 or 14/06/1985, whichever alone is a
// date (both, when they agree: 06/06/1985); 14.6.1985 day first.
bool parse_year_last(std::string_view text, civil_date& date, std::string& problem) {
  const bool dots = text.find('.') != std::string_view::npos;
  const std::size_t year_length = year_last_length(text, dots ? '.' : '/');
  if (year_length == 2) {
    problem = two_digit_year_problem(dots ? "%d.%m.%y" : "%m/%d/%y or %d/%m/%y");
    return false;
  }
  date::year_month_day month_first{}, day_first{};
  const bool as_month_first =
      !dots && year_length == 4 && parse_whole(text, "%m/%d/%Y", month_first);
  const bool as_day_first =
      year_length == 4 && parse_whole(text, dots ? "%d.%m.%Y" : "%d/%m/%Y", day_first);
  if (as_month_first && as_day_first && month_first != day_first) {
    const auto named = [](const date::year_month_day& d) {
      return std::to_string(static_cast<unsigned>(d.day())) + " " +
             std::string(gregorian_month_names[static_cast<unsigned>(d.month()) - 1]);
    };
    problem = "month first or day first: " + named(month_first) + " or " + named(day_first) + " " +
              std::to_string(static_cast<int>(month_first.year())) +
              "; give --input-format %m/%d/%Y or %d/%m/%Y";
    return false;
  }
  if (!as_month_first && !as_day_first) {
    problem = year_length == 0 ? std::string(not_a_date_form)
                               : "not a date of the form M/D/YYYY, D/M/YYYY or D.M.YYYY";
    return false;
  }
  const date::year_month_day& d = as_month_first ? month_first : day_first;
  date = {static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
          static_cast<unsigned>(d.day())};
  return true;
}

// English month names, day first or month first.
constexpr const char* named_month_formats[] = {"%d %b %Y", "%b %d %Y", "%b %d, %Y", "%d %b, %Y"};

// "Fri, 14 Jun 1985": a weekday first, where RFC 5322 puts it; 0 Sunday to
// 6 Saturday, and the rest of the text after it; -1 for none.
int leading_weekday(std::string_view& text) {
  const std::size_t end = text.find_first_of(", ");
  if (end == std::string_view::npos) return -1;
  date::fields<chrono::seconds> day{};
  if (!parse_whole(text.substr(0, end), "%a", day) || !day.wd.ok()) return -1;
  text = trimmed(text.substr(text[end] == ',' ? end + 1 : end));
  return static_cast<int>(day.wd.c_encoding());
}

bool parse_named_month(std::string_view text, civil_date& date, std::string& problem) {
  const int weekday = leading_weekday(text);
  if (ends_in_two_digit_year(text)) {
    problem = two_digit_year_problem("%d %b %y");
    return false;
  }
  const std::size_t year_length = year_digits_at_end(text);
  for (const char* format : named_month_formats) {
    // As fields, which date::parse leaves unchecked: check_date says why a
    // day is not one ("February 2025 has 28 days").
    date::fields<chrono::seconds> parsed{};
    if (year_length != 4 || !parse_whole(text, format, parsed)) continue;
    std::int64_t count = 0;
    if (!check_date(static_cast<int>(parsed.ymd.year()), static_cast<unsigned>(parsed.ymd.month()),
                    static_cast<unsigned>(parsed.ymd.day()), count, problem)) {
      return false;
    }
    const auto actual = static_cast<int>(((count + 5) % 7 + 7) % 7);  // 1960-01-01 was a Friday
    if (weekday >= 0 && weekday != actual) {
      // The date as read, not as typed: the message quotes the input once.
      const civil_date read = date_of_host_day_count(count);
      problem = "wrong weekday: " + std::to_string(read.day) + " " +
                gregorian_month_names[read.month - 1] + " " + std::to_string(read.year) + " is a " +
                weekday_english_name(static_cast<std::int32_t>(actual + 1)) + ", not a " +
                weekday_english_name(static_cast<std::int32_t>(weekday + 1));
      return false;
    }
    date = date_of_host_day_count(count);
    return true;
  }
  problem = not_a_date_form;
  return false;
}

// The date part of a date or date-time, in any of its forms.
bool parse_written_date(std::string_view text, civil_date& date, std::string& problem) {
  std::int64_t count = 0;
  if (parse_gregorian_date(text, count, problem)) {
    date = date_of_host_day_count(count);
    return true;
  }
  if (problem != not_a_date_form) return false;  // of the form, and no such day
  bool letters = false, slashes = false, dots = false;
  for (const char c : text) {
    letters = letters || is_letter(c);
    slashes = slashes || c == '/';
    dots = dots || c == '.';
  }
  if (letters) return parse_named_month(text, date, problem);
  if (slashes || dots) return parse_year_last(text, date, problem);
  problem = not_a_date_form;
  return false;
}

// "10:30", "10:30:15.25", with a zone after it or none: the time of day, and
// the offset from UTC where one was written.
bool parse_time_of_day(std::string_view text, civil_time& time, bool& has_offset,
                       chrono::minutes& offset, std::string& problem) {
  has_offset = false;
  offset = chrono::minutes{0};
  if (ends_with_word(text, "UTC") || ends_with_word(text, "GMT")) {
    text = trimmed(text.substr(0, text.size() - 3));
    has_offset = true;
  } else if (ends_with_word(text, "Z")) {
    text.remove_suffix(1);
    has_offset = true;
  }
  const std::size_t sign = text.find_first_of("+-");
  const std::string_view clock = trimmed(text.substr(0, sign));
  // date::parse's %S reads its seconds into a long double it leaves unset
  // when no digit comes, and converts it all the same: the seconds are
  // seen to start with a digit first.
  const std::size_t seconds_at = clock.find(':', clock.find(':') + 1);
  if (seconds_at != std::string_view::npos &&
      (seconds_at + 1 >= clock.size() || !is_digit(clock[seconds_at + 1]))) {
    problem = not_a_time;
    return false;
  }
  std::string format = "%Y-%m-%d ";
  format += clock.find(':') != clock.rfind(':') ? "%H:%M:%S" : "%H:%M";
  if (sign != std::string_view::npos) {
    if (has_offset) {
      problem = "two zones";
      return false;
    }
    const bool colon = text.find(':', sign) != std::string_view::npos;
    // Its %z negates an offset it failed to read: the digits are seen first,
    // two for +hhmm, one for +h:mm.
    const std::size_t digits = colon ? 1 : 2;
    if (text.size() < sign + 1 + digits || !is_digit(text[sign + 1]) ||
        !is_digit(text[sign + digits])) {
      problem = not_a_time;
      return false;
    }
    format += colon ? " %Ez" : " %z";
    has_offset = true;
  }
  // A time point, not a duration: date::parse checks the hour, minute and
  // second only then (23:59:60 is refused, as GNU date refuses it). The day
  // is a placeholder.
  date::local_time<chrono::milliseconds> parsed;
  chrono::minutes zone{0};
  if (!parse_whole("1970-01-01 " + std::string(text), format.c_str(), parsed, &zone)) {
    problem = not_a_time;
    return false;
  }
  const std::int64_t of_day =
      chrono::floor<chrono::seconds>(parsed.time_since_epoch()).count();  // [0, 86399]
  time.hour = static_cast<std::int32_t>(of_day / 3600);
  time.minute = static_cast<std::int32_t>(of_day / 60 % 60);
  time.second = static_cast<std::int32_t>(of_day % 60);
  if (has_offset) offset = zone;
  return true;
}

// The start of the time in a date-time: after the T or blank before the
// first colon ("1985-06-14T10:30", "Jun 14 1985 10:30"), or npos.
std::size_t time_start(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return colon;
  std::size_t start = colon;
  while (start > 0 && is_digit(text[start - 1])) --start;
  if (start == 0) return std::string_view::npos;
  const char before = text[start - 1];
  if (before == ' ' || before == '\t') return start;
  if ((before == 'T' || before == 't') && start > 1 && is_digit(text[start - 2])) return start;
  return std::string_view::npos;
}

}  // namespace

bool time_at_instant(std::int64_t seconds, written_time& time, std::string& problem) {
  if (!local_instant_at(seconds, time.instant, problem)) return false;
  time.local = time.instant.local;
  time.timed = true;
  time.has_instant = true;
  return true;
}

bool local_instant_at(std::int64_t seconds, local_instant& instant, std::string& problem) {
  const auto clock = static_cast<std::time_t>(seconds);
  std::tm local{};
#if defined(_WIN32)
  const bool known = clock == seconds && localtime_s(&local, &clock) == 0;
#else
  const bool known = clock == seconds && localtime_r(&clock, &local) != nullptr;
#endif
  if (!known) {
    problem = std::string(outside_clock);
    return false;
  }
  instant.seconds = seconds;
  instant.local = civil_of(local);
  instant.utc_offset = static_cast<std::int32_t>(seconds_as_utc(instant.local) - seconds);
  instant.daylight_saving = local.tm_isdst > 0;
#if defined(_WIN32)
  const char* const zone = _tzname[instant.daylight_saving ? 1 : 0];
#else
  const char* const zone = local.tm_zone;
#endif
  std::snprintf(instant.zone, sizeof instant.zone, "%s", zone != nullptr ? zone : "");
  return true;
}

bool instant_of_local_time(const civil_time& local, bool exact, local_instant& instant,
                           std::string& problem) {
  constexpr std::int64_t widest_year = std::numeric_limits<int>::max() - 1900;
  if (local.date.year > widest_year || local.date.year < -widest_year) {
    problem = std::string(outside_clock);
    return false;
  }
  std::tm asked{};
  asked.tm_year = static_cast<int>(local.date.year - 1900);
  asked.tm_mon = static_cast<int>(local.date.month) - 1;
  asked.tm_mday = static_cast<int>(local.date.day);
  asked.tm_hour = local.hour;
  asked.tm_min = local.minute;
  asked.tm_sec = local.second;
  asked.tm_isdst = -1;  // the zone's rule decides
  std::tm normal = asked;
  const std::time_t clock = std::mktime(&normal);
  // -1 is also one second before 1970 UTC, a time mktime may give.
  if (clock == static_cast<std::time_t>(-1) &&
      (normal.tm_year != asked.tm_year || normal.tm_mday != asked.tm_mday ||
       normal.tm_sec != asked.tm_sec)) {
    problem = std::string(outside_clock);
    return false;
  }
  if (exact && (normal.tm_year != asked.tm_year || normal.tm_mon != asked.tm_mon ||
                normal.tm_mday != asked.tm_mday || normal.tm_hour != asked.tm_hour ||
                normal.tm_min != asked.tm_min)) {
    // mktime moved it: the zone's clocks skip that time.
    char skipped[8];
    std::snprintf(skipped, sizeof skipped, "%02d:%02d", static_cast<int>(local.hour % 100),
                  static_cast<int>(local.minute % 100));
    problem = std::string("no such date: the local time zone skips ") + skipped +
              " that day (a change to daylight-saving time)";
    return false;
  }
  return local_instant_at(static_cast<std::int64_t>(clock), instant, problem);
}

std::int64_t current_seconds() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool parse_written_time(std::string_view text, written_time& time, std::string& problem) {
  time = {};
  if (text.starts_with('@')) {
    std::int64_t seconds = 0;
    return parse_epoch_seconds(text, seconds, problem) && time_at_instant(seconds, time, problem);
  }
  const std::size_t start = time_start(text);
  if (start == std::string_view::npos) {
    return parse_written_date(text, time.local.date, problem);
  }
  std::string_view date_text = trimmed(text.substr(0, start));
  if (date_text.ends_with('T') || date_text.ends_with('t')) date_text.remove_suffix(1);
  if (!parse_written_date(date_text, time.local.date, problem)) return false;
  bool has_offset = false;
  chrono::minutes offset{0};
  if (!parse_time_of_day(text.substr(start), time.local, has_offset, offset, problem)) {
    return false;
  }
  time.timed = true;
  if (!has_offset) return true;
  return time_at_instant(seconds_as_utc(time.local) - offset.count() * 60, time, problem);
}

bool parse_with_input_format(std::string_view text, const std::string& format, written_time& time,
                             std::string& problem) {
  time = {};
  date::local_time<chrono::seconds> parsed;
  constexpr chrono::minutes no_offset = chrono::minutes::min();
  chrono::minutes offset = no_offset;
  if (!parse_whole(text, format.c_str(), parsed, &offset)) {
    problem = "not a date of the --input-format " + quoted(format, '\'');
    return false;
  }
  const auto since = parsed.time_since_epoch().count();
  const std::int64_t day = floor_div(since, seconds_per_day);
  const std::int64_t of_day = since - day * seconds_per_day;
  time.local.date = date_of_host_day_count(unix_epoch_host_day + day);
  time.local.hour = static_cast<std::int32_t>(of_day / 3600);
  time.local.minute = static_cast<std::int32_t>(of_day / 60 % 60);
  time.local.second = static_cast<std::int32_t>(of_day % 60);
  time.timed = of_day != 0 || offset != no_offset;
  if (offset == no_offset) return true;
  return time_at_instant(since - offset.count() * 60, time, problem);
}

}  // namespace qorvelin::tools
