#pragma once
// One input, an argument or a line, read as the host day count it names.
#include <string>
#include <string_view>

#include "tools/program/command_line.hpp"

namespace qorvelin::tools {

// The input as a host day count; "today", "yesterday" and "tomorrow" in
// every kind. False with the whole message in `problem`, quoting the input
// as it was typed. `hint` is left empty, or says what the input may have
// meant when it was read but likely not as the user meant it (a Gregorian
// year above 4000 that reads as a Hebrew date).
bool parse_input(std::string_view text, const options& o, double& value, std::string& problem,
                 std::string& hint);

}  // namespace qorvelin::tools
