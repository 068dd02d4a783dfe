#pragma once
// hebdate's input "-" and -f FILE: one input a line, streamed.
#include "tools/showing/field_output.hpp"

namespace qorvelin::tools {

// Every line of standard input (or of the file open at `descriptor`), its
// fields written to `out` as they come.
void convert_standard_input(field_output& out, int descriptor = 0);

}  // namespace qorvelin::tools
