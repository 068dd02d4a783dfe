# Warning set shared by every target of the project. -Wformat-security, which
# -Wall leaves out, refuses a format string that is not a literal.
add_library(qorvelin_warnings INTERFACE)
target_compile_options(qorvelin_warnings INTERFACE -Wall -Wextra -Wpedantic -Wformat-security
                       $<$<BOOL:${QORVELIN_WERROR}>:-Werror>)
