#pragma once
// A large, varied set of format calls, and a runner that makes them from
// several threads at once, each over its own share, all starting together.
#include <barrier>
#include <cstddef>
#include <limits>
#include <thread>
#include <vector>

#include "tests/format_edge_values.hpp"
#include "tests/reliability/format_call.hpp"

namespace qorvelin::test {

inline constexpr unsigned thread_count = 8;

// Days across the whole accepted range with fractions, the edges, values
// that cannot be shown, every width from 0 to 30, validated or not.
inline std::vector<format_call> many_calls(std::size_t day_step) {
  std::vector<double> values = format_edge_values();
  for (double day = -138061; day < 6589336; day += static_cast<double>(day_step)) {
    values.push_back(day);
  }
  std::vector<format_call> calls;
  std::size_t i = 0;
  for (const double value : values) {
    for (const std::int32_t shift : {0, 11, 23}) {
      const auto width = static_cast<std::int32_t>((i * 7 + static_cast<std::size_t>(shift)) % 31);
      calls.push_back({value, width, static_cast<std::uint8_t>(i % 5 == 0 ? 0 : 1)});
      ++i;
    }
  }
  return calls;
}

// Calls `routine` for every call from thread_count threads that start at one
// barrier; thread t makes calls t, t + thread_count, ...
inline std::vector<format_outcome> call_concurrently(format_routine routine,
                                                     const std::vector<format_call>& calls) {
  std::vector<format_outcome> outcomes(calls.size());
  std::barrier start(static_cast<std::ptrdiff_t>(thread_count));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t i = t; i < calls.size(); i += thread_count) {
        outcomes[i] = call_format(routine, calls[i]);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  return outcomes;
}

}  // namespace qorvelin::test
