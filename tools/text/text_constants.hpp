#pragma once
// Text that several of hebdate's units write, kept in one place.
namespace qorvelin::tools {

inline constexpr char hex_digits[] = "0123456789ABCDEF";

inline constexpr const char* gregorian_month_names[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

}  // namespace qorvelin::tools
