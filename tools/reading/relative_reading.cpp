/*
 * Reads a date or time followed by relative items and works out the moment they name. The text is
 * split into words, and the longest run of closing words that reads wholly as items is summed into
 * one relative_items; what stands before it goes to the date parser, or the current time is used
 * if nothing does. read_moment() then applies the sums in a fixed order: weekday, then years,
 * months and days on the local date, then seconds on the instant. A step that changes the local
 * date clears has_instant, so that the instant is worked out again from the new date.
 */
#include "tools/reading/relative_reading.hpp"

#include <array>
#include <charconv>
#include <vector>

namespace qorvelin::tools {

namespace {

// Only `a` is folded to lower case, by setting bit 0x20, so `b` must be given in lower case or it
// never matches.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != b[i]) return false;
  }
  return true;
}

struct unit_name {
  std::string_view singular;
  // The sum this unit adds to, so that read_items() needs no branch per unit: "2 weeks" adds 2 * 7
  // to days.
  std::int64_t relative_items::*field;
  std::int64_t scale;
};
// unit_of() names minute and second by their places, 6 and 7, so a unit put in before them must
// change those too.
constexpr std::array<unit_name, 8> units = {{
    {"year", &relative_items::years, 1},
    {"month", &relative_items::months, 1},
    {"fortnight", &relative_items::days, 14},
    {"week", &relative_items::days, 7},
    {"day", &relative_items::days, 1},
    {"hour", &relative_items::seconds, 3600},
    {"minute", &relative_items::seconds, 60},
    {"second", &relative_items::seconds, 1},
}};

// "day", "days", and GNU's "min", "mins", "sec", "secs".
const unit_name* unit_of(std::string_view word) {
  if (same_word(word, "min") || same_word(word, "mins")) return &units[6];
  if (same_word(word, "sec") || same_word(word, "secs")) return &units[7];
  for (const unit_name& u : units) {
    if (same_word(word, u.singular)) return &u;
    // The length test comes first, so back() is not reached for an empty word, which read_items()
    // passes when a number or "next" ends the text.
    if (word.size() == u.singular.size() + 1 && (word.back() | 0x20) == 's' &&
        same_word(word.substr(0, u.singular.size()), u.singular)) {
      return &u;
    }
  }
  return nullptr;
}

// 0 Sunday to 6 Saturday, in full or as GNU date shortens them; -1 for none.
std::int32_t weekday_of(std::string_view word) {
  constexpr std::array<std::string_view, 7> names = {"sunday",   "monday", "tuesday", "wednesday",
                                                     "thursday", "friday", "saturday"};
  constexpr std::array<std::string_view, 4> more = {"tues", "wednes", "thur", "thurs"};
  constexpr std::array<std::int32_t, 4> more_days = {2, 3, 4, 4};
  for (std::int32_t d = 0; d < 7; ++d) {
    const std::string_view name = names[static_cast<std::size_t>(d)];
    if (same_word(word, name) || same_word(word, name.substr(0, 3))) return d;
  }
  for (std::size_t i = 0; i < more.size(); ++i) {
    if (same_word(word, more[i])) return more_days[i];
  }
  return -1;
}

// A signed whole number: "3", "+1", "-2".
bool signed_number(std::string_view word, std::int64_t& value) {
  // from_chars reads a minus sign but refuses a plus.
  if (word.starts_with('+')) word.remove_prefix(1);
  const char* const end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be the number, so "2025-01-31" is refused although it starts with one. The
  // bounds also keep the product with a unit's scale, at most 3600, far inside 64 bits.
  return !word.empty() && stop == end && error == std::errc{} && value > -1000000000 &&
         value < 1000000000;  // far past any year the format shows
}

// The words of `text`, each with where it starts in it.
struct word_at {
  std::string_view text;
  std::size_t at;
};
std::vector<word_at> words_of(std::string_view text) {
  std::vector<word_at> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back({text.substr(start, i - start), start});
  }
  return words;
}

// Every word from `first` on as relative items, added into `items`.
bool read_items(const std::vector<word_at>& words, std::size_t first, relative_items& items) {
  std::size_t j = first;
  while (j < words.size()) {
    const std::string_view word = words[j].text;
    const auto next_word = [&]() { return j + 1 < words.size() ? words[j + 1].text : ""; };
    if (same_word(word, "now") || same_word(word, "today")) {
      ++j;
      continue;
    }
    if (same_word(word, "tomorrow") || same_word(word, "yesterday")) {
      items.days += same_word(word, "tomorrow") ? 1 : -1;
      ++j;
      continue;
    }
    items.beyond_day_words = true;
    std::int64_t amount = 1;
    const unit_name* unit = nullptr;
    std::int32_t ordinal = 0;
    const bool ordinal_word =
        same_word(word, "next") || same_word(word, "last") || same_word(word, "this");
    if (ordinal_word) ordinal = same_word(word, "next") ? 1 : same_word(word, "last") ? -1 : 0;
    // Tried before the units, since "next" may go with either: "next friday" sets the weekday,
    // while "next week" falls through to an amount of 1.
    if (ordinal_word && weekday_of(next_word()) >= 0) {
      if (items.weekday >= 0) return false;  // one weekday
      items.weekday = weekday_of(next_word());
      items.weekday_ordinal = ordinal;
      j += 2;
      continue;
    }
    if (weekday_of(word) >= 0) {
      if (items.weekday >= 0) return false;
      items.weekday = weekday_of(word);
      items.weekday_ordinal = 0;
      ++j;
      continue;
    }
    if (ordinal_word || signed_number(word, amount)) {
      if (ordinal_word) amount = ordinal;
      unit = unit_of(next_word());
      // This may step past the end when the unit is missing, but unit is then null and the
      // function returns before j is used.
      j += 2;
    } else {
      unit = unit_of(word);
      j += 1;
    }
    if (unit == nullptr) return false;
    // "ago" turns only the item just before it: "1 year 3 days ago" is a year on and three days
    // back.
    if (j < words.size() && same_word(words[j].text, "ago")) {
      amount = -amount;
      ++j;
    }
    items.*(unit->field) += amount * unit->scale;
  }
  return true;
}

// The days from `weekday` (0 Sunday) to the one the items name, as GNU date
// counts them: "friday" is today if it is one, "next friday" a week on then.
std::int64_t days_to_weekday(std::int32_t weekday, const relative_items& items) {
  const std::int32_t wanted = items.weekday;
  const std::int32_t ordinal = items.weekday_ordinal;
  // The first term is the way forward to the weekday, 0 to 6 days. From a Wednesday (3), "friday"
  // (5) gives 2, "next friday" 2 + 7 * (1 - 1) = 2 and "last friday" 2 - 7 = -5; on a Friday,
  // "next friday" gives 7.
  return (wanted - weekday + 7) % 7 + 7 * (ordinal - (ordinal > 0 && weekday != wanted ? 1 : 0));
}

// 0 Sunday to 6 Saturday; host day 0, 1960-01-01, was a Friday.
std::int32_t weekday_of_host_day(std::int64_t day) {
  const std::int64_t r = (day + 5) % 7;
  // The remainder is negative for days before -5: day -6 gives -1, which becomes 6, a Saturday.
  return static_cast<std::int32_t>(r < 0 ? r + 7 : r);
}

// The date moved by whole years, months and days: the month first, then
// the day carried past the month's end (2025-02-31 is 2025-03-03), as mktime
// carries a date's fields.
civil_date moved(const civil_date& date, const relative_items& items) {
  const std::int64_t months = (date.year + items.years) * 12 + (date.month - 1) + items.months;
  // Rounds down for negative counts too, so that the month stays within 1 to 12: -1 gives year -1
  // and month 12.
  const std::int64_t year = months >= 0 ? months / 12 : -((-months + 11) / 12);
  const auto month = static_cast<unsigned>(months - year * 12 + 1);
  // Counting on from the first of the month carries a day the month lacks: 2025-01-31 and one
  // month is February 1 plus 30 days, March 3.
  const std::int64_t first = host_day_of_date({year, month, 1});
  return date_of_host_day_count(first + (date.day - 1) + items.days);
}

}  // namespace

bool split_relative_items(std::string_view text, std::string_view& head, relative_items& items) {
  const std::vector<word_at> words = words_of(text);
  // The earliest start that works wins, so the items take as many words as they can. On failure
  // `head` and `items` are left as they were, which read_moment() relies on to parse the whole
  // text as a date.
  for (std::size_t first = 0; first < words.size(); ++first) {
    relative_items found;
    if (read_items(words, first, found)) {
      head = trimmed(text.substr(0, words[first].at));
      items = found;
      return true;
    }
  }
  return false;
}

bool has_relative_items(std::string_view text) {
  std::string_view head;
  relative_items items;
  return split_relative_items(text, head, items) && items.beyond_day_words;
}

bool settle_moment(written_time& moment, std::string& problem) {
  // A date without a time of day has no instant to find, and one already known is kept.
  if (!moment.timed || moment.has_instant) return true;
  return instant_of_local_time(moment.local, true, moment.instant, problem);
}

bool read_moment(std::string_view text, written_time& moment, std::string& problem) {
  std::string_view head = text;
  relative_items items;
  const bool relative = split_relative_items(text, head, items);
  // Nothing before the items, or an empty text: the current time is the base.
  if (head.empty()) {
    moment = {};
    if (!time_at_instant(current_seconds(), moment, problem)) return false;
  } else if (!parse_written_time(head, moment, problem) || !settle_moment(moment, problem)) {
    return false;
  }
  if (!relative) return true;
  if (items.weekday >= 0) {
    if (!head.empty()) {
      problem = "a weekday goes without a date: \"next friday\", \"last monday\"";
      return false;
    }
    // GNU date's weekday is at midnight.
    moment.local = {moment.local.date, 0, 0, 0};
    moment.local.date = date_of_host_day_count(
        host_day_of_date(moment.local.date) +
        days_to_weekday(weekday_of_host_day(host_day_of_date(moment.local.date)), items));
    moment.has_instant = false;
  }
  // Runs after the weekday is settled, so "friday +1 week" counts from that Friday.
  if (items.years != 0 || items.months != 0 || items.days != 0) {
    moment.local.date = moved(moment.local.date, items);
    moment.has_instant = false;
  }
  // Hours, minutes and seconds move the instant, not the clock's reading.
  if (items.seconds != 0 || (moment.timed && !moment.has_instant)) {
    if (!moment.has_instant &&
        !instant_of_local_time(moment.local, false, moment.instant, problem)) {
      return false;
    }
    if (!time_at_instant(moment.instant.seconds + items.seconds, moment, problem)) return false;
  }
  return true;
}

}  // namespace qorvelin::tools
