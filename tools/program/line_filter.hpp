#pragma once
// hebdate's input "-": standard input one input a line, streamed.
#include "tools/showing/field_output.hpp"

namespace qorvelin::tools {

// Every line of standard input, its fields written to `out` as they come.
void convert_standard_input(field_output& out);

}  // namespace qorvelin::tools
