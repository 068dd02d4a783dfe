// Day number to Hebrew date: this engine against ICU4C's Hebrew calendar on
// the same days, visited in a fixed shuffled order, for two sets of days:
// spread evenly over the format's range, and over 1900 to 2100. Each
// iteration converts one date. The chained runs convert the same days, but
// each day is found through the date before it, as in a format call where
// the conversion waits for its input and the composition for its result:
// they measure the conversion's latency, the others its throughput. The way
// back, day_number_from_hebrew_date, runs on the dates of the same days, alone
// and chained. The ten runs take turns three times, so that a change in the
// machine's load touches every side alike; the closing lines give, for each
// set, the best time per date of each and how many times faster this engine
// is than ICU4C.
#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calendar/hebrew_date.hpp"

namespace {

using qorvelin::day_number;

constexpr day_number range_first = 1950877;
constexpr day_number range_last = 8678273;
constexpr day_number first_of_1900 = 2067024;          // 1900-01-01
constexpr day_number last_of_2100 = 2140437;           // 2100-12-31
constexpr day_number unix_epoch_day = 2088938 + 3653;  // 1970-01-01
constexpr std::size_t day_count = 1 << 14;

// day_count days spread evenly over [first, last], shuffled.
std::vector<day_number> spread_days(day_number first, day_number last) {
  std::vector<day_number> v(day_count);
  const std::int64_t span = std::int64_t{last} - first + 1;
  for (std::size_t i = 0; i < day_count; ++i) {
    v[i] = static_cast<day_number>(first + span * static_cast<std::int64_t>(i) /
                                               static_cast<std::int64_t>(day_count));
  }
  std::mt19937 random(5784);
  std::shuffle(v.begin(), v.end(), random);
  return v;
}

const std::vector<day_number>& range_days() {
  static const std::vector<day_number> days = spread_days(range_first, range_last);
  return days;
}
const std::vector<day_number>& modern_days() {
  static const std::vector<day_number> days = spread_days(first_of_1900, last_of_2100);
  return days;
}

void hebrew_date_from_day_number_bench(benchmark::State& state,
                                       const std::vector<day_number>& (*day_set)()) {
  const std::vector<day_number>& days = day_set();
  std::size_t i = 0;
  std::uint32_t fields = 0;  // every field of every result feeds this sum
  for (auto _ : state) {
    qorvelin::hebrew_date h{};
    qorvelin::hebrew_date_from_day_number(days[i++ & (day_count - 1)], h);
    fields += h.weekday + h.day + h.month + static_cast<std::uint32_t>(h.year);
  }
  benchmark::DoNotOptimize(fields);
  state.SetItemsProcessed(state.iterations());
}

// The index of the next day depends on every field of the date before, through
// a zero the compiler cannot see, so each conversion waits for the last.
void hebrew_date_from_day_number_chained_bench(benchmark::State& state,
                                               const std::vector<day_number>& (*day_set)()) {
  const std::vector<day_number>& days = day_set();
  std::size_t i = 0;
  std::uint32_t zero = 0;
  benchmark::DoNotOptimize(zero);
  std::uint32_t fields = 0;
  for (auto _ : state) {
    qorvelin::hebrew_date h{};
    qorvelin::hebrew_date_from_day_number(days[i & (day_count - 1)], h);
    const std::uint32_t sum = h.weekday + h.day + h.month + static_cast<std::uint32_t>(h.year);
    fields += sum;
    i += 1 + (sum & zero);
  }
  benchmark::DoNotOptimize(fields);
  state.SetItemsProcessed(state.iterations());
}

// The way back, from the dates of the same days to their day numbers.
struct written_date {
  std::int32_t year;
  std::int32_t month;
  std::int32_t day;
};
std::vector<written_date> dates_of(const std::vector<day_number>& days) {
  std::vector<written_date> dates;
  for (const day_number d : days) {
    qorvelin::hebrew_date h{};
    qorvelin::hebrew_date_from_day_number(d, h);
    dates.push_back({h.year, h.month, h.day});
  }
  return dates;
}

void day_number_from_hebrew_date_bench(benchmark::State& state,
                                       const std::vector<day_number>& (*day_set)()) {
  const std::vector<written_date> dates = dates_of(day_set());
  std::size_t i = 0;
  std::uint32_t sum = 0;
  for (auto _ : state) {
    const written_date& w = dates[i++ & (day_count - 1)];
    day_number d = 0;
    sum += static_cast<std::uint32_t>(
        qorvelin::day_number_from_hebrew_date(w.year, w.month, w.day, d));
    sum += static_cast<std::uint32_t>(d);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

// Each date found from the day number of the one before, through a zero.
void day_number_from_hebrew_date_chained_bench(benchmark::State& state,
                                               const std::vector<day_number>& (*day_set)()) {
  const std::vector<written_date> dates = dates_of(day_set());
  std::size_t i = 0;
  std::uint32_t zero = 0;
  benchmark::DoNotOptimize(zero);
  std::uint32_t sum = 0;
  for (auto _ : state) {
    const written_date& w = dates[i & (day_count - 1)];
    day_number d = 0;
    const auto check = qorvelin::day_number_from_hebrew_date(w.year, w.month, w.day, d);
    const std::uint32_t result = static_cast<std::uint32_t>(d) + static_cast<std::uint32_t>(check);
    sum += result;
    i += 1 + (result & zero);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void icu_hebrew_calendar_bench(benchmark::State& state,
                               const std::vector<day_number>& (*day_set)()) {
  std::vector<UDate> times;
  for (const day_number d : day_set()) {
    times.push_back((static_cast<double>(d - unix_epoch_day) + 0.5) * 86400000.0);
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::getGMT()->clone(), icu::Locale("he_IL@calendar=hebrew"), status));
  if (U_FAILURE(status)) {
    state.SkipWithError(u_errorName(status));
    return;
  }
  std::size_t i = 0;
  std::uint32_t fields = 0;
  for (auto _ : state) {
    calendar->setTime(times[i++ & (day_count - 1)], status);
    fields += static_cast<std::uint32_t>(
        calendar->get(UCAL_YEAR, status) + calendar->get(UCAL_MONTH, status) +
        calendar->get(UCAL_DATE, status) + calendar->get(UCAL_DAY_OF_WEEK, status));
    benchmark::DoNotOptimize(fields);
  }
  if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
  state.SetItemsProcessed(state.iterations());
}

// Console output as usual, and the best time per date of each benchmark.
class timing_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      auto [it, fresh] = best_.emplace(run.benchmark_name(), seconds);
      if (!fresh) it->second = std::min(it->second, seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const std::map<std::string, double>& best() const { return best_; }

 private:
  std::map<std::string, double> best_;
};

}  // namespace

int main(int argc, char** argv) {
  struct day_set {
    const char* name;
    const std::vector<day_number>& (*days)();
  };
  constexpr day_set sets[] = {{"range", range_days}, {"1900_2100", modern_days}};
  for (int round = 0; round < 3; ++round) {
    for (const day_set& set : sets) {
      benchmark::RegisterBenchmark((std::string("hebrew_date_from_day_number/") + set.name).c_str(),
                                   hebrew_date_from_day_number_bench, set.days);
      benchmark::RegisterBenchmark(
          (std::string("hebrew_date_from_day_number_chained/") + set.name).c_str(),
          hebrew_date_from_day_number_chained_bench, set.days);
      benchmark::RegisterBenchmark((std::string("day_number_from_hebrew_date/") + set.name).c_str(),
                                   day_number_from_hebrew_date_bench, set.days);
      benchmark::RegisterBenchmark(
          (std::string("day_number_from_hebrew_date_chained/") + set.name).c_str(),
          day_number_from_hebrew_date_chained_bench, set.days);
      benchmark::RegisterBenchmark((std::string("icu_hebrew_calendar/") + set.name).c_str(),
                                   icu_hebrew_calendar_bench, set.days);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  timing_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& best = reporter.best();
  for (const day_set& set : sets) {
    const auto ours = best.find(std::string("hebrew_date_from_day_number/") + set.name);
    const auto chained = best.find(std::string("hebrew_date_from_day_number_chained/") + set.name);
    const auto icu = best.find(std::string("icu_hebrew_calendar/") + set.name);
    if (ours == best.end() || chained == best.end() || icu == best.end()) continue;
    std::printf(
        "days %-9s  hebrew_date_from_day_number: %.2f ns per date, %.2f ns chained; "
        "ICU4C: %.1f ns; %.1f times faster\n",
        set.name, ours->second * 1e9, chained->second * 1e9, icu->second * 1e9,
        icu->second / ours->second);
    const auto back = best.find(std::string("day_number_from_hebrew_date/") + set.name);
    const auto back_chained =
        best.find(std::string("day_number_from_hebrew_date_chained/") + set.name);
    if (back == best.end() || back_chained == best.end()) continue;
    std::printf("days %-9s  day_number_from_hebrew_date: %.2f ns per date, %.2f ns chained\n",
                set.name, back->second * 1e9, back_chained->second * 1e9);
  }
  return 0;
}
