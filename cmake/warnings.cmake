# Warning set shared by every target of the project.
add_library(qorvelin_warnings INTERFACE)
target_compile_options(qorvelin_warnings INTERFACE -Wall -Wextra -Wpedantic
                       $<$<BOOL:${QORVELIN_WERROR}>:-Werror>)
