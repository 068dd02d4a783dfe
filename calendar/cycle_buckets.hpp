#pragma once
// Where hebrew_date_from_day_number starts: a day's 19-year cycle and the
// bucket of that cycle it falls in, both from one product of the day number,
// and for each bucket the year it estimates with that year's late molad
// counted from the cycle's start. The late molad's week and scaled place then
// cost one more product, of the cycle, and an addition: the year's month
// count is never computed. Derived at compile time from the mean month and
// the postponement bounds of calendar/molad.hpp.
#include <array>
#include <cstddef>
#include <cstdint>

#include "calendar/calendar_types.hpp"
#include "calendar/molad.hpp"
#include "calendar/year_cases.hpp"

namespace qorvelin {
namespace detail {

// Cycles here are counted from the start of day number 0, in parts: cycle c
// covers c * cycle_parts up to the next cycle's start, and the late molad of
// the year with index 19 c + k lies late_molad_of_position(k) parts after
// its start. A day belongs to the cycle in which its first part lies.
inline constexpr std::int32_t cycle_parts = 235 * mean_month_parts;  // 179876755, 19 years
consteval std::int64_t late_molad_of_position(std::int64_t k /* [0, 20] */) {
  return late_epoch_parts +
         std::int64_t{mean_month_parts} * months_before_year(static_cast<std::int32_t>(k)).before;
}

// A day number times cycle_scale, ceil(2^64 parts_per_day / cycle_parts): the
// high half is the day's cycle and the low half (`in_cycle`) the place of
// its first part in that cycle as a binary fraction, high by less than the
// day number in units of 2^-64. Every first part of a day lies a whole part
// or more from the cycle's end (2^64 / cycle_parts units), so the cycle is
// never one too many, and a day's place is never read below its own.
inline constexpr std::uint64_t cycle_scale = static_cast<std::uint64_t>(
    ((wide_product{1} << 64) * parts_per_day + cycle_parts - 1) / cycle_parts);
static_assert((wide_product{cycle_scale} * cycle_parts - (wide_product{1} << 64) * parts_per_day) *
                  (std::uint64_t{1} << 31) <
              (wide_product{1} << 64));
struct day_in_cycle {
  std::uint64_t cycle;     // [0, 309 450]
  std::uint64_t in_cycle;  // the place in the cycle, a 64-bit fraction
};
constexpr day_in_cycle cycle_of_day(day_number d /* >= 1 */) {
  const std::uint64_t day = static_cast<std::uint32_t>(d);
  // Each half by its own expression: see late_week_of_cycle.
  return day_in_cycle{static_cast<std::uint64_t>((wide_product{day} * cycle_scale) >> 64),
                      day * cycle_scale};
}

// The top cycle_bucket_bits of `in_cycle` pick one of cycle_buckets equal
// spans of the cycle. A bucket's estimate is the first year whose successor
// cannot begin inside the bucket: its first day's late molad lies more than
// a day after the bucket's end (1 Tishri is never before the day of its late
// molad), so the estimate is never below the day's own year. Its new year
// can lie past the bucket's first day by the bucket's span, plus up to two
// postponed days after the late molad's own day: estimate_lead_days, which
// the conversion's rows take in (calendar/month_rows.hpp). Both are checked
// below in whole parts; the estimate is the year or the one after it.
//   plain: (d + 26) * parts_per_day * 19 / cycle_parts, the mean years up to
//          26 days after the day, and the year's month count and late molad from
//          that (calendar_bench: hebrew_date_from_day_number_chained)
inline constexpr std::int32_t cycle_bucket_bits = 6;
inline constexpr std::size_t cycle_buckets = std::size_t{1} << cycle_bucket_bits;  // 64
inline constexpr std::int32_t cycle_bucket_shift = 64 - cycle_bucket_bits;
consteval std::int64_t estimate_of_bucket(std::int64_t bucket /* [0, 63] */) {
  constexpr std::int64_t n = static_cast<std::int64_t>(cycle_buckets);
  std::int64_t k = 0;
  while ((bucket + 1) * cycle_parts > n * (late_molad_of_position(k + 1) - parts_per_day)) ++k;
  return k;
}
// The most days a day of `bucket` lies before its estimate's 1 Tishri: its
// first part may be read up to a part late (cycle_scale), and 1 Tishri lies
// at most two days after the day of its late molad.
consteval std::int64_t lead_days_of_bucket(std::int64_t bucket /* [0, 63] */) {
  constexpr std::int64_t n = static_cast<std::int64_t>(cycle_buckets);
  const std::int64_t latest_new_year = late_molad_of_position(estimate_of_bucket(bucket)) +
                                       2 * parts_per_day;  // in parts from the cycle's start
  return (n * (latest_new_year + 1) - bucket * cycle_parts) / (n * parts_per_day);
}
consteval std::int32_t make_estimate_lead_days() {
  std::int64_t most = 0;
  for (std::int64_t bucket = 0; bucket < static_cast<std::int64_t>(cycle_buckets); ++bucket) {
    most = lead_days_of_bucket(bucket) > most ? lead_days_of_bucket(bucket) : most;
  }
  return static_cast<std::int32_t>(most);
}
inline constexpr std::int32_t estimate_lead_days = make_estimate_lead_days();  // 107
static_assert(estimate_lead_days < 353);  // so never two years on

// A bucket's entry, one 64-bit word read by one load: its estimate's late
// molad from the cycle's start times week_scale (calendar/molad.hpp) is a
// whole number of weeks and a scaled place. The high 32 bits are the scaled
// place's, rounded up; the low 32 bits, which the conversion adds to the
// scaled place as they stand, hold the weeks, the estimate's leap pattern as
// the byte offset of its slices in shape_slices, and the estimate's years
// from the cycle's first. The scaled place is then high by less than 2^33,
// which keeps every comparison with a point of the week exact (checked
// below), and no carry from the low half reaches the weeks.
using cycle_bucket = std::uint64_t;
inline constexpr std::int32_t bucket_weeks_shift = 16;
inline constexpr std::uint64_t bucket_weeks_limit = 1024;
inline constexpr std::uint64_t bucket_slices_mask = 0x180;  // 128 bytes a pattern
inline constexpr std::uint64_t bucket_position_mask = 0x1f;
inline constexpr std::uint64_t bucket_low_bits = 0xffffffff;
static_assert(std::uint64_t{1} << 33 > bucket_low_bits + bucket_low_bits);
static_assert(latest_late_molad / parts_per_week * week_scale_excess + week_fraction_step +
                  (std::uint64_t{1} << 33) <
              week_scale);

// A leap pattern's slices in shape_slices, 16 records of 8 bytes
// (calendar/month_rows.hpp checks it).
inline constexpr std::uint64_t pattern_slice_bytes = 128;

using cycle_bucket_table = std::array<cycle_bucket, cycle_buckets>;
consteval cycle_bucket_table make_cycle_buckets() {
  cycle_bucket_table table{};
  for (std::size_t bucket = 0; bucket < cycle_buckets; ++bucket) {
    const std::int64_t k = estimate_of_bucket(static_cast<std::int64_t>(bucket));
    const wide_product late = wide_product{static_cast<std::uint64_t>(late_molad_of_position(k))};
    const wide_product scaled = late * week_scale;
    const wide_product rounded = (scaled + bucket_low_bits) & ~wide_product{bucket_low_bits};
    const auto weeks = static_cast<std::uint64_t>(rounded >> 64);
    const std::uint64_t pattern = pattern_of_phase[static_cast<std::size_t>((235 * k + 1) % 19)];
    const std::uint64_t slices = pattern * pattern_slice_bytes;
    if (weeks != static_cast<std::uint64_t>(late / parts_per_week) || weeks >= bucket_weeks_limit ||
        (slices & ~bucket_slices_mask) != 0 ||
        static_cast<std::uint64_t>(k) > bucket_position_mask) {
      return cycle_bucket_table{};
    }
    table[bucket] = static_cast<std::uint64_t>(rounded) | weeks << bucket_weeks_shift | slices |
                    static_cast<std::uint64_t>(k);
  }
  return table;
}
inline constexpr cycle_bucket_table cycle_bucket_entries = make_cycle_buckets();
static_assert(cycle_bucket_entries[cycle_buckets - 1] != 0);
constexpr std::uint64_t bucket_estimate(cycle_bucket bucket) {  // [0, 19]
  return bucket & bucket_position_mask;
}
constexpr std::uint64_t bucket_slices(cycle_bucket bucket) {
  return bucket & bucket_slices_mask;
}
constexpr std::uint64_t bucket_weeks(cycle_bucket bucket) {
  return static_cast<std::uint32_t>(bucket) >> bucket_weeks_shift;
}

// The cycle itself in weeks and scaled place, cycle_parts times week_scale:
// 991 whole weeks and the rest.
inline constexpr wide_product cycle_times_week_scale = wide_product{cycle_parts} * week_scale;
inline constexpr std::uint64_t cycle_weeks =
    static_cast<std::uint64_t>(cycle_times_week_scale >> 64);
inline constexpr std::uint64_t cycle_scaled = static_cast<std::uint64_t>(cycle_times_week_scale);
static_assert(cycle_weeks == cycle_parts / parts_per_week);

// The estimate's late molad, whole weeks from day number 0 and scaled place:
// the cycle's weeks and the bucket's, with the carry of the scaled places'
// sum.
struct late_week {
  std::uint64_t weeks;   // late / parts_per_week
  std::uint64_t scaled;  // week_scale * late mod 2^64, high by less than 2^33
};
constexpr late_week late_week_of_cycle(std::uint64_t cycle, cycle_bucket bucket) {
  // The product's halves each by its own expression and the carry by a
  // comparison: a 128-bit sum is spilled to the stack by gcc 12 where
  // registers are short, and its reload then lies on the chain.
  //   plain: (wide_product{cycle} * cycle_scaled + bucket) >> 64
  //          (calendar_bench: hebrew_date_from_day_number_chained)
  const std::uint64_t scaled = cycle * cycle_scaled + bucket;
  const auto high = static_cast<std::uint64_t>((wide_product{cycle} * cycle_scaled) >> 64);
  const std::uint64_t carried = high + (scaled < bucket ? 1 : 0);
  return late_week{cycle * cycle_weeks + carried + bucket_weeks(bucket), scaled};
}
// It gives the plain form's weeks, and its scaled place less than 2^33 above
// the plain one, for every bucket of cycles at the ends of the day-number
// domain and in its middle.
//   plain: weeks_and_place_of_months(months_before_year(19 cycle + estimate).before)
consteval bool late_weeks_match_the_plain_form() {
  for (const std::uint64_t cycle : {0u, 1u, 2u, 154724u, 309448u, 309449u}) {
    for (const cycle_bucket bucket : cycle_bucket_entries) {
      const std::uint64_t index = 19 * cycle + bucket_estimate(bucket);
      if (index > 5879542) continue;  // past the year after the last
      const weeks_and_place_in_week plain = weeks_and_place_of_months(
          static_cast<std::uint32_t>(months_before_year(static_cast<std::int32_t>(index)).before));
      const late_week fast = late_week_of_cycle(cycle, bucket);
      if (fast.weeks != plain.week || fast.scaled - plain.scaled >= (std::uint64_t{1} << 33)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(late_weeks_match_the_plain_form());

}  // namespace detail
}  // namespace qorvelin
