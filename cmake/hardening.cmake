# Hardening for every Linux build but the sanitized and fuzzing ones, as a
# distribution package is built: a host loads the module into its own process.
# The sanitizers bring their own checks and run-times, so those builds (any
# -fsanitize in CMAKE_CXX_FLAGS, or QORVELIN_FUZZ) go without. The Windows DLL
# has no C run-time for a stack protector or fortified calls; its image
# properties come from the linker's defaults and are checked by
# tests/module/check_binary.py.
set(QORVELIN_HARDENED OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT QORVELIN_FUZZ
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(QORVELIN_HARDENED ON)
endif()

set(QORVELIN_FORTIFIED OFF)
if(QORVELIN_HARDENED)
  add_compile_options(-fstack-protector-strong -fcf-protection)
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
