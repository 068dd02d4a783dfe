// HEBDATE formatting speed: the format routine through the routine table of
// the loaded module (and each compiled variant called directly), against
// ICU4C writing the same dates as Hebrew-calendar text in Hebrew numerals,
// converted to windows-1255. Prints ns per value and the ratio.
#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/module_loader.hpp"
#include "host/reference_host.hpp"
#include "module/exports.hpp"
#include "module/format_dispatch.hpp"

namespace {

using namespace qorvelin;

// A fixed, shuffled set of host day counts spread over the whole range.
const std::vector<double>& sample_days() {
  static const std::vector<double> days = [] {
    std::vector<double> d;
    constexpr int count = 4096;
    for (int i = 0; i < count; ++i)
      d.push_back(-138061.0 + (6589335.0 + 138061.0) * i / (count - 1));
    std::shuffle(d.begin(), d.end(), std::mt19937(20261222));
    return d;
  }();
  return days;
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
    mcn_main(host.context(), 0);  // the directly linked variants share the host
  }
};

module_under_test& loaded() {
  static module_under_test m;
  return m;
}

void run_format(benchmark::State& state, format_routine routine) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto& days = sample_days();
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
    i = (i + 1) % days.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void format_routine_table(benchmark::State& state) {
  run_format(state, loaded().module->routine());
}
void format_generic_variant(benchmark::State& state) {
  loaded();
  run_format(state, &module::hebdate_format_generic);
}
void format_avx_variant(benchmark::State& state) {
  loaded();
  if (!module::processor_has_avx()) {
    state.SkipWithError("no AVX");
    return;
  }
  run_format(state, &module::hebdate_format_avx);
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
  const auto& days = sample_days();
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
    i = (i + 1) % days.size();
  }
  ucnv_close(converter);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(format_routine_table)->Arg(8)->Arg(14)->Arg(24);
BENCHMARK(format_generic_variant)->Arg(8)->Arg(14)->Arg(24);
BENCHMARK(format_avx_variant)->Arg(8)->Arg(14)->Arg(24);
BENCHMARK(icu_hebrew_text);

// Keeps each run's time per value so the ratio can be printed at the end.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        ns_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void print_ratios() const {
    const auto icu = ns_.find("icu_hebrew_text");
    if (icu == ns_.end()) return;
    std::printf("\nICU4C: %.1f ns per value\n", icu->second);
    for (const auto& [name, ns] : ns_) {
      if (name != icu->first)
        std::printf("%-28s %7.1f ns  %6.1fx faster than ICU4C\n", name.c_str(), ns,
                    icu->second / ns);
    }
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
