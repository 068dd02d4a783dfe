#pragma once
// The three forms hebdate writes the module's bytes in, named apart from the
// writer so that the options can say which without including it.
namespace qorvelin::tools {

enum class output_form { utf8, windows_1255, hex };

}  // namespace qorvelin::tools
