# Hardening for every Linux build but the sanitized, fuzzing and coverage
# ones, as a distribution package is built: a host loads the module into its
# own process. The sanitizers bring their own checks and run-times, so those
# builds (any -fsanitize or -fprofile-instr-generate in CMAKE_CXX_FLAGS, or
# QORVELIN_FUZZ) go without. The Windows DLL has no C run-time for a stack
# protector or fortified calls; its image properties come from the linker's
# defaults. tests/module/check_binary.py checks every binary's properties and
# check_compile_flags.py the flags below.
set(QORVELIN_HARDENED OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT QORVELIN_FUZZ
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize|-fprofile-instr-generate")
  set(QORVELIN_HARDENED ON)
endif()

set(QORVELIN_FORTIFIED OFF)
if(QORVELIN_HARDENED)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
  # Fortified calls need optimisation; Debug and a build without a type have none.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  if(build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
    set(QORVELIN_FORTIFIED ON)
    add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  endif()
  add_link_options(-Wl,-z,relro,-z,now -Wl,-z,noexecstack)
  # Executables as PIE (-fPIE and -pie), shared objects as PIC.
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

# hebdate.exe and the Windows test programs: the stack protector from
# mingw-w64's libssp, linked statically like the rest of their run-time. The
# DLL turns it off again (module/CMakeLists.txt).
if(WIN32)
  add_compile_options(-fstack-protector-strong)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-fstack-protector-strong>)
endif()

# The program and the reference host check their standard containers'
# bounds; the module's hot path does without. Their targets link this
# PRIVATE, so that it reaches their own units and nothing that links them.
add_library(qorvelin_assertions INTERFACE)
target_compile_definitions(qorvelin_assertions INTERFACE _GLIBCXX_ASSERTIONS)

# clang links a sanitizer's run-time statically into programs and not at all
# into shared objects, so a sanitized hebdate could not load its sanitized
# module: every binary takes the one shared run-time instead. (gcc does so by
# default.) The fuzz targets link everything into one program.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize"
   AND NOT QORVELIN_FUZZ)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir
                  OUTPUT_VARIABLE sanitizer_runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_link_options(-shared-libsan -Wl,-rpath,${sanitizer_runtime_dir})
endif()
