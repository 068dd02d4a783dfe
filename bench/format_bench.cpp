// HEBDATE formatting speed: the format routine through the routine table of
// the loaded module, against the
// protocol floor (a routine that does only what the host protocol forces, run
// through the same host) and against ICU4C writing the same dates as
// Hebrew-calendar text in Hebrew numerals, converted to windows-1255. Each
// runs on two sets of days: spread over the whole accepted range, and the
// years 1900 to 2100. Prints ns per value and the ratios.
#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/protocol_floor.hpp"
#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "module/exports.hpp"

namespace {

using namespace qorvelin;

// Fixed, shuffled sets of host day counts: spread evenly over the whole
// accepted range, and over 1 January 1900 .. 31 December 2100.
enum day_set : std::int64_t { whole_range = 0, years_1900_to_2100 = 1 };
const char* const day_set_names[2] = {"whole range", "1900-2100"};

constexpr std::size_t day_count = 4096;  // a power of two: the next index is a mask, not a division

std::vector<double> shuffled_days(double first, double last) {
  std::vector<double> d;
  constexpr int count = day_count;
  for (int i = 0; i < count; ++i) d.push_back(first + (last - first) * i / (count - 1));
  std::shuffle(d.begin(), d.end(), std::mt19937(20261222));
  return d;
}

const std::vector<double>& sample_days(std::int64_t set) {
  static const std::vector<double> range = shuffled_days(-138061.0, 6589335.0);
  static const std::vector<double> recent = shuffled_days(-21915.0, 51499.0);
  return set == years_1900_to_2100 ? recent : range;
}

struct module_under_test {
  host::reference_host host;
  std::unique_ptr<host::loaded_module> module;
  module_under_test() {
    host.pool().keep_books(false);
    std::string error;
    module = host::loaded_module::open(host::default_module_path(), host.context(), error);
    if (!module) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    mcn_main(host.context(), 0);  // the floor's host calls reach the same host
  }
};

module_under_test& loaded() {
  static module_under_test m;
  return m;
}

void run_format(benchmark::State& state, format_routine routine) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto& days = sample_days(state.range(1));
  char output[32];
  format_request request{};
  request.width = width;
  request.output = output;
  request.flags = 1;
  std::size_t i = 0;
  for (auto _ : state) {
    request.value = &days[i];
    benchmark::DoNotOptimize(routine(&request));
    benchmark::DoNotOptimize(output);
    i = (i + 1) & (day_count - 1);
  }
  state.SetItemsProcessed(state.iterations());
}

void format_routine_table(benchmark::State& state) {
  run_format(state, loaded().module->routine());
}
void protocol_floor(benchmark::State& state) {
  loaded();
  run_format(state, &bench::protocol_floor_format);
}

void icu_hebrew_text(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale("he_IL@calendar=hebrew;numbers=hebr");
  icu::SimpleDateFormat format(icu::UnicodeString("EEEE d MMMM y"), locale, status);
  format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
  UConverter* converter = ucnv_open("windows-1255", &status);
  if (U_FAILURE(status)) {
    state.SkipWithError(u_errorName(status));
    return;
  }
  const auto& days = sample_days(state.range(0));
  icu::UnicodeString text;
  char output[128];
  std::size_t i = 0;
  for (auto _ : state) {
    // Host day 0 is 1960-01-01, 3653 days before the Unix epoch.
    const UDate millis = (days[i] - 3653.0) * 86400000.0;
    text.remove();
    format.format(millis, text);
    UErrorCode convert_status = U_ZERO_ERROR;
    benchmark::DoNotOptimize(ucnv_fromUChars(converter, output, sizeof output, text.getBuffer(),
                                             text.length(), &convert_status));
    i = (i + 1) & (day_count - 1);
  }
  ucnv_close(converter);
  state.SetItemsProcessed(state.iterations());
}

constexpr int repetitions = 7;

void format_arguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "days"});
  for (const std::int64_t set : {whole_range, years_1900_to_2100})
    for (const std::int64_t width : {8, 14, 24}) b->Args({width, set});
}
// Each row runs in short repetitions, taken in random order across all rows
// (see main), so that a change in the machine's load touches every row alike;
// the comparison uses each row's best repetition, the one least disturbed.
void repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(repetitions)->MinTime(0.05)->DisplayAggregatesOnly(true);
  b->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(format_routine_table)->Apply(format_arguments)->Apply(repeated);
BENCHMARK(protocol_floor)->Apply(format_arguments)->Apply(repeated);
BENCHMARK(icu_hebrew_text)
    ->ArgName("days")
    ->Arg(whole_range)
    ->Arg(years_1900_to_2100)
    ->Apply(repeated);

// Keeps each row's best time per value, by row, width and day set, so that
// the comparison can be printed at the end.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred) {
        const std::string& args = run.run_name.args;
        ns_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
            run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    std::printf("\n%-12s %5s %9s %9s %9s %7s %9s %9s\n", "days", "width", "module", "floor",
                "module-", "module/", "ICU4C", "ICU4C/");
    std::printf("%-12s %5s %9s %9s %9s %7s %9s %9s\n", "", "", "ns", "ns", "floor ns", "floor",
                "ns", "module");
    for (const std::int64_t set : {whole_range, years_1900_to_2100}) {
      const double icu = find("icu_hebrew_text/days:" + std::to_string(set));
      for (const int width : {8, 14, 24}) {
        const std::string args = "/width:" + std::to_string(width) + "/days:" + std::to_string(set);
        const double module = find("format_routine_table" + args);
        const double floor = find("protocol_floor" + args);
        std::printf("%-12s %5d %9.1f %9.1f %9.1f %7.2f %9.1f %9.1f\n", day_set_names[set], width,
                    module, floor, module - floor, module / floor, icu, icu / module);
      }
    }
  }

 private:
  double find(const std::string& name) const {
    const auto it = ns_.find(name);
    return it == ns_.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
  }
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  // Random interleaving by default; a flag given on the command line wins.
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
