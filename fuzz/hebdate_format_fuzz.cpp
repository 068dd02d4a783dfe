// libFuzzer target: hebdate_format through the reference host, with the
// request, the value's 64 bits, the host's encoding settings and the pool's
// failure schedule all chosen by the fuzzer. Every call is checked against
// what the format promises: the status and the locale calls follow from the
// inputs, nothing is written outside the field, the field holds only bytes
// the format can write, and every scratch block comes back. Every shown
// field is compared byte for byte with the same date composed another way:
// the date by the elapsed-days reference of the tests, the numerals by their
// letter values, the pieces put together and justified by copy_to_field and
// justify_field. So is every scratch block as it comes back: the date block
// with that date's record, the numeral block with a fresh block of the host's
// into which day_numeral and year_numeral (render/hebrew_text.hpp) wrote the
// same date's numerals.
//
// Input (little-endian, short inputs are zero-padded), see fuzz/make_corpus.py:
//    0 u64 value bits         8 i32 width          12 i32 decimals
//   16 u8 flags              17 u8 pool failure mask (bit k: request k+1 fails)
//   18 u8 host options: bit 0 an encoding record, bit 1 locale_encodings fails,
//      bit 2 the indicator (scratch from the second context's pool)
//   19 u8 locale entry count (mod 5)
//   20 i32 encoding number   24 i32 current encoding identifier
//   28 4 x {u8 name, u8 kind, u8 locale} locale table, by the tables below
//   40 u8 locale whose lists are given, u8 first count, u8 second count (mod 5)
//   44 8 x i32 encoding identifiers: first list from 44, second from 60
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/reference_host.hpp"
#include "module/exports.hpp"
#include "module/format_entry.hpp"
#include "render/format_request.hpp"
#include "render/hebdate_format.hpp"
#include "render/hebrew_numerals.hpp"
#include "render/reference.hpp"
#include "render/text_tables.hpp"
#include "tests/calendar/calendar_test_support.hpp"
#include "tests/calendar/elapsed_days_reference.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QORVELIN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QORVELIN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#endif
#endif
#ifndef QORVELIN_POISON
#define QORVELIN_POISON(p, n) ((void)(p), (void)(n))
#define QORVELIN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

using qorvelin::format_request;
using qorvelin::host::reference_host;

constexpr std::size_t input_size = 76;
constexpr std::int32_t widest_unchecked_field = 320;  // without validation
constexpr std::size_t guard = 32;
constexpr std::uint8_t guard_byte = 0xA5;
constexpr std::int32_t untouched_length = 0x5A5A5A5A;

const std::string locale_names[] = {"he", "iw", "he_IL", "h", "HE", "hebrew", "", {"he\0", 3}};
constexpr std::int32_t locale_kinds[] = {4, 2, 1, 16, 0, 3, 8, -1};
constexpr std::int32_t locale_ids[] = {37, -1, 0, 1, 255, 1255, 20, 0x7FFFFFFF};
constexpr std::int32_t lookup_kinds[] = {4, 2, 1, 16};

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "hebdate_format fault: %s\n", what);
  std::abort();
}
void check(bool ok, const char* what) {
  if (!ok) fault(what);
}

template <class value_type>
value_type take(const std::uint8_t* input, std::size_t offset) {
  value_type value;
  std::memcpy(&value, input + offset, sizeof value);
  return value;
}

struct fuzz_case {
  std::uint64_t value_bits;
  std::int32_t width, decimals;
  std::uint8_t flags, pool_failures, options;
  std::int32_t encoding_number, encoding_identifier;
  std::vector<qorvelin::host::locale_entry> locales;
  std::int32_t listed_locale;
  std::vector<std::int32_t> first, second;

  bool has_record() const { return (options & 1) != 0; }
  bool lists_fail() const { return (options & 2) != 0; }
  bool indicator() const { return (options & 4) != 0; }
  bool validate() const { return (flags & 1) != 0; }
};

fuzz_case decode(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, input_size> in{};
  std::memcpy(in.data(), data, std::min(size, in.size()));
  fuzz_case c;
  c.value_bits = take<std::uint64_t>(in.data(), 0);
  c.width = take<std::int32_t>(in.data(), 8);
  c.decimals = take<std::int32_t>(in.data(), 12);
  c.flags = in[16];
  c.pool_failures = in[17];
  c.options = in[18];
  c.encoding_number = take<std::int32_t>(in.data(), 20);
  c.encoding_identifier = take<std::int32_t>(in.data(), 24);
  for (std::size_t i = 0; i < in[19] % 5u; ++i) {
    const std::uint8_t* e = in.data() + 28 + 3 * i;
    c.locales.push_back({locale_names[e[0] % 8], locale_kinds[e[1] % 8], locale_ids[e[2] % 8]});
  }
  c.listed_locale = locale_ids[in[40] % 8];
  for (std::size_t i = 0; i < in[41] % 5u; ++i)
    c.first.push_back(take<std::int32_t>(in.data(), 44 + 4 * i));
  for (std::size_t i = 0; i < in[42] % 5u; ++i)
    c.second.push_back(take<std::int32_t>(in.data(), 60 + 4 * i));
  // Without validation the caller promises a width of at least 1; widths
  // below that are still refused, and wide ones are kept to a buffer's size.
  if (!c.validate() && c.width > widest_unchecked_field) {
    c.width = 1 + static_cast<std::int32_t>((static_cast<std::uint32_t>(c.width) - 1) %
                                            widest_unchecked_field);
  }
  return c;
}

// --- what the format promises, written out independently ------------------

std::uint32_t refusal(const fuzz_case& c) {
  if (c.validate()) {
    if (c.width < 1) return qorvelin::status_width_below_one;
    if (c.width > qorvelin::hebdate_max_width) return qorvelin::status_width_above_max;
    if (c.decimals < 0) return qorvelin::status_decimals_below_zero;
    if (c.decimals > 0) return qorvelin::status_decimals_above_zero;
  } else if (c.width < 1) {
    return qorvelin::status_width_below_one;
  }
  return qorvelin::status_done;
}

// The locale "he" as the module finds it: kinds 4, 2, 1, 16 in turn, the
// first answer other than -1 winning; the kinds it asks about on the way.
std::int32_t hebrew_locale(const fuzz_case& c, std::vector<std::int32_t>& kinds_asked) {
  for (const std::int32_t kind : lookup_kinds) {
    kinds_asked.push_back(kind);
    std::int32_t answer = -1;
    for (const auto& entry : c.locales) {
      if (entry.name == "he" && entry.kind == kind) {
        answer = entry.locale;
        break;
      }
    }
    if (answer != -1) return answer;
  }
  return -1;
}

bool encoding_shows_hebrew(const fuzz_case& c, std::vector<std::int32_t>& kinds_asked,
                           bool& lists_asked) {
  if (c.has_record() && c.encoding_number == 20) return true;
  const std::int32_t locale = hebrew_locale(c, kinds_asked);
  lists_asked = true;
  if (c.lists_fail() || locale != c.listed_locale) return false;
  const auto holds = [&](const std::vector<std::int32_t>& list) {
    return std::find(list.begin(), list.end(), c.encoding_identifier) != list.end();
  };
  return holds(c.first) || holds(c.second);
}

bool value_shown(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if ((bits & 0x7FF0000000000000u) == 0x7FF0000000000000u) return false;
  return value >= static_cast<double>(qorvelin::first_shown_host_day) &&
         value < static_cast<double>(qorvelin::last_shown_host_day + 1);
}

bool date_byte(std::uint8_t b) {
  return (b >= 0xE0 && b <= 0xFA) || b == ' ' || b == '\'' || b == '"' || b == '/' || b == '-' ||
         b == '1' || b == '2';
}

// --- the same field composed another way ------------------------------------

// The date of a day number from the elapsed-days reference: new years from
// the molads, then month by month through the year's kind.
qorvelin::hebrew_date reference_date(std::int64_t day) {
  const auto new_year = qorvelin::test::new_year_of;
  std::int64_t year = (day - 1) * 10000 / 3652468 + 1;  // mean years of 365.2468 days
  while (new_year(year + 1) <= day) ++year;
  while (new_year(year) > day) --year;
  const std::int64_t first = new_year(year);
  const std::int64_t length = new_year(year + 1) - first;
  const bool leap = length > 380;
  const auto kind = static_cast<std::int32_t>(length - (leap ? 383 : 353));
  std::int64_t rest = day - first;
  std::uint8_t month = 1;
  while (rest >= qorvelin::test::month_length(month, kind)) {
    rest -= qorvelin::test::month_length(month, kind);
    month = qorvelin::test::next_month(month, leap);
    check(month != 0, "the reference ran past Elul");
  }
  return {static_cast<std::uint8_t>(day % 7 + 1), static_cast<std::uint8_t>(rest + 1), month, 0,
          static_cast<std::int32_t>(year)};
}

// A numeral below 1000 by letter values, greatest first (tav again while more than 400
// is left), then the marks: a geresh after a single letter or none, else a
// gershayim before the last. 15 and 16 as a day are tet-vav and tet-zayin.
std::string plain_numeral(std::int32_t value, bool day) {
  std::string letters;
  if (day && (value == 15 || value == 16)) {
    letters = {static_cast<char>(qorvelin::numeral_letter(9)),
               static_cast<char>(qorvelin::numeral_letter(value - 9))};
    value = 0;
  }
  for (std::int32_t position = 22; position >= 1 && value > 0;) {
    const std::int32_t worth = position <= 9    ? position
                               : position <= 18 ? (position - 9) * 10
                                                : (position - 18) * 100;
    if (value >= worth) {
      letters += static_cast<char>(qorvelin::numeral_letter(position));
      value -= worth;
    } else {
      --position;
    }
  }
  if (letters.size() <= 1) return letters + '\'';
  letters.insert(letters.size() - 1, 1, '"');
  return letters;
}

std::string zero_terminated(const std::uint8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// The text before the first zero byte of `room` bytes, which must hold one.
std::string zero_terminated_within(const std::uint8_t* text, std::size_t room) {
  const auto* const end = std::find(text, text + room, std::uint8_t{0});
  check(end != text + room, "a numeral without its zero byte");
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(end - text)};
}

// The date block as the format fills it: the hebrew_date's eight bytes,
// weekday, day, month, a zero, the year little-endian.
std::vector<std::uint8_t> reference_date_block(const qorvelin::hebrew_date& date) {
  const auto year = static_cast<std::uint32_t>(date.year);
  return {date.weekday,
          date.day,
          date.month,
          0,
          static_cast<std::uint8_t>(year),
          static_cast<std::uint8_t>(year >> 8),
          static_cast<std::uint8_t>(year >> 16),
          static_cast<std::uint8_t>(year >> 24)};
}

// The field for `date`: the numerals from day_numeral and year_numeral
// (checked against their letter values) written into `scratch`, the pieces of
// the width's layout, the longest year form that fits, then copy_to_field cuts
// or pads the text and justify_field moves it to the right, a blank that ends
// it included.
std::vector<std::uint8_t> reference_field(const qorvelin::hebrew_date& date, std::int32_t width,
                                          qorvelin::numeral_scratch& scratch) {
  const std::int32_t day_length = qorvelin::day_numeral(date.day, scratch);
  const std::string day(reinterpret_cast<const char*>(scratch.day),
                        static_cast<std::size_t>(day_length));
  check(day == plain_numeral(date.day, true), "day_numeral differs from the letter values");
  check(scratch.day[day_length] == 0, "a numeral without its zero byte");
  const std::string year =
      zero_terminated_within(qorvelin::year_numeral(date.year, scratch), sizeof scratch.year);
  check(qorvelin::write_year_numeral(date.year, scratch) == static_cast<std::int32_t>(year.size()),
        "write_year_numeral's length differs from its text's");
  const std::int32_t thousands = date.year / 1000;
  check(year == (thousands >= 1 && thousands <= 22
                     ? static_cast<char>(qorvelin::numeral_letter(thousands)) +
                           ("'" + plain_numeral(date.year % 1000, false))
                     : ""),
        "year_numeral differs from the letter values");

  const std::int32_t layout = width < 14 ? 0 : width < 17 ? 1 : 2;
  const char separator = layout == 0 ? '/' : ' ';
  std::string text;
  if (layout == 2) text += zero_terminated(qorvelin::weekday_name(date.weekday)) + separator;
  text += day + separator;
  text += zero_terminated(layout == 0 ? qorvelin::month_numeral(date.month)
                                      : qorvelin::month_name(date.month)) +
          separator;
  const auto room = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(text.size());
  const auto full = static_cast<std::int64_t>(year.size());
  const std::int64_t tail = date.year % 10 == 0 ? 1 : 3;
  // Years from 23000 have no numeral and so no year form.
  if (full != 0) {
    if (layout == 2 && room >= full) {
      text += year;
    } else if (room >= full - 2) {
      text += year.substr(2);
    } else if (room >= tail) {
      text += year.substr(year.size() - static_cast<std::size_t>(tail));
    }
  }
  std::vector<std::uint8_t> field(static_cast<std::size_t>(width));
  qorvelin::copy_to_field(reinterpret_cast<const std::uint8_t*>(text.data()),
                          static_cast<std::int32_t>(text.size()), field.data(), width);
  qorvelin::justify_field(field.data(), width, 'r', nullptr, nullptr);
  return field;
}

// --- the host, kept across runs ---------------------------------------------

reference_host& host() {
  static reference_host* const instance = [] {
    auto* h = new reference_host;  // lives as long as the process
    mcn_main(h->context(), 0);
    return h;
  }();
  return *instance;
}

void configure(reference_host& h, const fuzz_case& c) {
  h.set_encoding_number(c.has_record() ? std::optional<std::int32_t>(c.encoding_number)
                                       : std::nullopt);
  h.set_encoding_identifier(c.encoding_identifier);
  h.set_locales(c.locales);
  // Every locale of the table gets lists, so the host's books stay bounded:
  // the chosen one the fuzzer's, the others none.
  for (const std::int32_t locale : locale_ids) {
    if (locale == c.listed_locale) {
      h.set_locale_encodings(locale, c.first, c.second);
    } else {
      h.set_locale_encodings(locale, {}, {});
    }
  }
  h.fail_locale_encodings(c.lists_fail());
  h.set_indicator(c.indicator() ? 1 : 0);
}

struct outcome {
  std::uint32_t status;
  std::int32_t output_length;
  std::vector<std::uint8_t> field;
  std::vector<std::vector<std::uint8_t>> released;  // each scratch block's bytes, in release order
};

// One call of `routine` into a guarded buffer; checks the bounds, the request
// record and the pool's books.
outcome run(std::uint32_t (*routine)(format_request*), const fuzz_case& c, double value,
            std::uint64_t& requests_seen) {
  reference_host& h = host();
  qorvelin::host::counting_allocator& pool = c.indicator() ? h.second_pool() : h.pool();
  qorvelin::host::counting_allocator& other_pool = c.indicator() ? h.pool() : h.second_pool();
  for (auto* p : {&pool, &other_pool}) {
    p->clear_books();
    p->fail_requests(0);
  }
  pool.fail_requests(c.pool_failures);
  h.clear_locale_calls();
  const std::uint64_t other_before = other_pool.requests();
  const std::uint64_t before = pool.requests();

  // A refused request may write nothing: its field has no room at all.
  const std::size_t room = refusal(c) == 0 ? static_cast<std::size_t>(c.width) : 0;
  const std::size_t total = room + 2 * guard;
  const auto buffer = std::make_unique<std::uint8_t[]>(total);
  std::memset(buffer.get(), guard_byte, total);
  std::uint8_t* const field = buffer.get() + guard;
  // Under AddressSanitizer the guards trap any access at once.
  QORVELIN_POISON(buffer.get(), guard);
  QORVELIN_POISON(field + room, guard);

  format_request request;
  std::memset(&request, 0x3C, sizeof request);
  request.width = c.width;
  request.decimals = c.decimals;
  request.value = &value;
  request.output = reinterpret_cast<char*>(field);
  request.output_length = untouched_length;
  request.flags = c.flags;
  format_request before_call;
  std::memcpy(&before_call, &request, sizeof request);

  outcome o;
  o.status = routine(&request);
  o.output_length = request.output_length;

  QORVELIN_UNPOISON(buffer.get(), total);
  for (std::size_t i = 0; i < guard; ++i) {
    check(buffer[i] == guard_byte, "written before the field");
    check(field[room + i] == guard_byte, "written after the field");
  }
  o.field.assign(field, field + room);
  // Only output_length may change in the request.
  request.output_length = untouched_length;
  check(std::memcmp(&request, &before_call, sizeof request) == 0,
        "the request record changed beyond output_length");

  // Books: every block given back, to the pool it came from, as asked.
  check(pool.outstanding() == 0, "a scratch block was not given back");
  check(pool.foreign_releases() == 0 && other_pool.foreign_releases() == 0,
        "a block was given back that the pool did not hand out");
  check(other_pool.requests() == other_before, "scratch taken from the wrong pool");
  requests_seen = pool.requests() - before;
  const auto allocations = pool.allocations();
  const auto releases = pool.releases();
  static constexpr std::uint64_t sizes[] = {8, 14};
  check(allocations.size() == requests_seen && requests_seen <= 2,
        "more than two scratch requests");
  for (std::size_t i = 0; i < allocations.size(); ++i) {
    check(allocations[i].size == sizes[i], "scratch sizes are 8 and then 14");
    check(allocations[i].flags == 0x2006, "scratch flags are 0x2006");
  }
  for (const auto& r : releases) {
    check(r.first == 0 && r.second == 4, "release arguments 0, 4");
    o.released.push_back(r.bytes);
  }
  return o;
}

void check_case(const fuzz_case& c) {
  reference_host& h = host();
  const double value = std::bit_cast<double>(c.value_bits);
  std::uint64_t requests = 0;
  const outcome o = run(&qorvelin::module::hebdate_format, c, value, requests);

  const std::uint32_t refused = refusal(c);
  std::vector<std::int32_t> kinds_expected;
  bool lists_expected = false;
  const bool shows = refused == 0 && encoding_shows_hebrew(c, kinds_expected, lists_expected);
  const bool shown = shows && value_shown(value);
  // The pool's schedule: the first request fails, or only the second.
  const bool first_fails = (c.pool_failures & 1) != 0;
  const bool second_fails = (c.pool_failures & 2) != 0;

  // The locale service: asked only past validation and without number 20.
  const auto calls = h.find_locale_calls();
  check(calls.size() == kinds_expected.size(), "find_locale asked a different number of times");
  for (std::size_t i = 0; i < calls.size(); ++i) {
    check(calls[i].name == "he" && calls[i].length == 2, "find_locale asked for \"he\", 2");
    check(calls[i].kind == kinds_expected[i], "find_locale kinds 4, 2, 1, 16 in turn");
  }
  check(h.locale_encodings_calls() == (lists_expected ? 1u : 0u),
        "locale_encodings asked once when the number is not 20");

  const std::size_t room = o.field.size();
  const auto all = [&](std::uint8_t b) {
    return std::all_of(o.field.begin(), o.field.end(), [b](std::uint8_t x) { return x == b; });
  };
  if (refused != 0) {
    check(o.status == refused, "refusal code");
    check(o.output_length == untouched_length, "a refused request set output_length");
    check(all(guard_byte), "a refused request wrote into the field");
    check(requests == 0, "a refused request took scratch");
    return;
  }
  check(o.output_length == c.width, "output_length is the width");
  if (!shown) {
    check(o.status == qorvelin::status_done, "an unshowable date or encoding gives status 0");
    check(all('*'), "an unshowable date or encoding gives asterisks");
    check(requests == 0, "no scratch for a date that is not shown");
    return;
  }
  const auto day = static_cast<std::int64_t>(
      qorvelin::day_number_of_host_day(static_cast<qorvelin::host_day>(value)));
  const qorvelin::hebrew_date date = reference_date(day);
  if (first_fails || second_fails) {
    check(o.status == qorvelin::status_no_scratch_memory, "missing scratch gives 0x80000803");
    check(all('*'), "missing scratch gives asterisks");
    check(requests == (first_fails ? 1u : 2u), "scratch requests up to the failing one");
    // Without the numeral block, the date block comes back holding the date.
    check(o.released.size() == (first_fails ? 0u : 1u), "only the date block comes back");
    check(first_fails || o.released[0] == reference_date_block(date),
          "the date block differs from the date's record");
    return;
  }
  check(o.status == qorvelin::status_done, "a shown date gives status 0");
  check(requests == 2, "a shown date takes two scratch blocks");
  check(std::all_of(o.field.begin(), o.field.end(), date_byte), "a byte the format cannot write");
  // The numeral block as a fresh block of the host's after the same numerals.
  qorvelin::numeral_scratch numerals;
  std::memset(&numerals, qorvelin::host::fresh_block_byte, sizeof numerals);
  check(o.field == reference_field(date, c.width, numerals),
        "the field differs from the date composed another way");
  // Given back in the reverse order of asking: the numerals, then the date.
  check(o.released.size() == 2, "two scratch blocks came back");
  const auto* const numeral_bytes = reinterpret_cast<const std::uint8_t*>(&numerals);
  check(o.released[0] == std::vector<std::uint8_t>(numeral_bytes, numeral_bytes + sizeof numerals),
        "the numeral block differs from the numerals composed another way");
  check(o.released[1] == reference_date_block(date),
        "the date block differs from the date's record");
  check(o.field[room - 1] != ' ', "a date field is right-justified");
  check(!all(' '), "a date field holds text");
  check(h.fatal_errors().empty(), "the format reported a fatal error");

  // The fraction is dropped toward zero.
  std::uint64_t ignored = 0;
  const double whole = static_cast<double>(static_cast<std::int32_t>(value));
  if (whole != value) {
    const outcome truncated = run(&qorvelin::module::hebdate_format, c, whole, ignored);
    check(truncated.field == o.field && truncated.released == o.released,
          "a fraction changed the field or the scratch blocks");
  }
  // From 25 on every year form fits: a wider field only adds blanks in front.
  if (c.width > 25) {
    fuzz_case narrow = c;
    narrow.width = 25;
    const outcome at_25 = run(&qorvelin::module::hebdate_format, narrow, value, ignored);
    check(std::equal(at_25.field.begin(), at_25.field.end(), o.field.end() - 25) &&
              std::all_of(o.field.begin(), o.field.end() - 25,
                          [](std::uint8_t b) { return b == ' '; }),
          "a field wider than 25 is the field of 25 with blanks in front");
    check(at_25.released == o.released, "the scratch blocks depend on the width");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz_case c = decode(data, size);
  configure(host(), c);
  check_case(c);
  return 0;
}
