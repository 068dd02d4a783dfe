#pragma once
// The millennium of a Hebrew year written without its thousands letter, as
// people write 5785 with the letters of 785 alone: the reader's default and
// the options' bounds, apart from the reader so that the options need no
// calendar header.
#include <cstdint>

namespace qorvelin::tools {

// The sixth, the years 5000 to 5999, as people mean it.
inline constexpr std::int32_t default_millennium = 6;
// Any millennium the format's years reach: its last year, 23761, is in the
// 24th.
inline constexpr std::int32_t last_millennium = 24;

}  // namespace qorvelin::tools
