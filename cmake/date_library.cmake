# Howard Hinnant's date library (Debian: libhowardhinnant-date-dev), of which
# hebdate uses the header-only parser, date/date.h. The Windows build takes
# the same header: it is copied into the build tree, as the cross compiler
# must not search the host's /usr/include, where every other header is
# glibc's. The include directory is SYSTEM, so the project's warnings (and
# -Werror) stay on its own code.
find_path(QORVELIN_DATE_INCLUDE_DIR date/date.h PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT QORVELIN_DATE_INCLUDE_DIR)
  message(FATAL_ERROR "date/date.h not found: install libhowardhinnant-date-dev "
                      "(scripts/install_packages.sh)")
endif()
add_library(qorvelin_date_parse INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(copied ${PROJECT_BINARY_DIR}/date_library)
  configure_file(${QORVELIN_DATE_INCLUDE_DIR}/date/date.h ${copied}/date/date.h COPYONLY)
  target_include_directories(qorvelin_date_parse SYSTEM INTERFACE ${copied})
else()
  target_include_directories(qorvelin_date_parse SYSTEM INTERFACE ${QORVELIN_DATE_INCLUDE_DIR})
endif()
# Month and weekday names in English whatever the locale, and the same code
# on both systems: no std::locale facets.
target_compile_definitions(qorvelin_date_parse INTERFACE ONLY_C_LOCALE=1)
