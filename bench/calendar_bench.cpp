// Day number to Hebrew date: this engine against ICU4C's Hebrew calendar on
// the same days, spread over the format's range and visited in a fixed
// shuffled order. Each iteration converts one date; the last line gives how
// many times faster this engine is.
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
constexpr day_number unix_epoch_day = 2088938 + 3653;  // 1970-01-01
constexpr std::size_t day_count = 1 << 14;

const std::vector<day_number>& bench_days() {
  static const std::vector<day_number> days = [] {
    std::vector<day_number> v(day_count);
    const std::int64_t span = std::int64_t{range_last} - range_first + 1;
    for (std::size_t i = 0; i < day_count; ++i) {
      v[i] = static_cast<day_number>(range_first + span * static_cast<std::int64_t>(i) /
                                                       static_cast<std::int64_t>(day_count));
    }
    std::mt19937 random(5784);
    std::shuffle(v.begin(), v.end(), random);
    return v;
  }();
  return days;
}

void hebrew_date_from_day_number_bench(benchmark::State& state) {
  const std::vector<day_number>& days = bench_days();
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
BENCHMARK(hebrew_date_from_day_number_bench);

void icu_hebrew_calendar_bench(benchmark::State& state) {
  std::vector<UDate> times;
  for (const day_number d : bench_days()) {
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
BENCHMARK(icu_hebrew_calendar_bench);

// Console output as usual, and the best time per date of each benchmark.
class timing_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      auto [it, fresh] = best_.emplace(run.run_name.function_name, seconds);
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  timing_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& best = reporter.best();
  const auto ours = best.find("hebrew_date_from_day_number_bench");
  const auto icu = best.find("icu_hebrew_calendar_bench");
  if (ours != best.end() && icu != best.end()) {
    std::printf(
        "hebrew_date_from_day_number: %.2f ns per date; ICU4C: %.1f ns; %.1f times faster\n",
        ours->second * 1e9, icu->second * 1e9, icu->second / ours->second);
  }
  return 0;
}
