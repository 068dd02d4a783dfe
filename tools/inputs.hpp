#pragma once
// What a person types for a date: a Gregorian date, the word "today", or (in
// day-count mode) any double the host may hold. Each parser gives the host day
// count, or false with a short reason in `problem` (assigned only then, so a
// reused string costs nothing on the good path).
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/gregorian.hpp"

namespace qorvelin::tools {

// YYYY-MM-DD with a year of four or five digits, two-digit month and day.
bool parse_gregorian_date(std::string_view text, gregorian_date& date, std::string& problem);

// A decimal or exponent number, "nan" or "inf" in any case, signed or not.
bool parse_day_count(std::string_view text, double& value, std::string& problem);

// A whole number that fits 32 bits, for option values.
bool parse_int32(std::string_view text, std::int32_t& value, std::string& problem);

// Today's local date.
gregorian_date local_today();

enum class input_kind { dates, day_counts };

// One input of the given kind; "today" is the local date in either.
bool parse_input(std::string_view text, input_kind kind, double& value, std::string& problem);

}  // namespace qorvelin::tools
