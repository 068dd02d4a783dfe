#pragma once
// One input, an argument or a line, read as the host day count it names.
#include <string>
#include <string_view>

#include "tools/command_line.hpp"

namespace qorvelin::tools {

// The input as a host day count; "today", "yesterday" and "tomorrow" in
// every kind. False with the whole message in `problem`, quoting the input
// as it was typed.
bool parse_input(std::string_view text, const options& o, double& value, std::string& problem);

}  // namespace qorvelin::tools
