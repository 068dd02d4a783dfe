# The values the build writes into the module's records: release texts from
# the project version, dates and build identifiers from the build time.
# SOURCE_DATE_EPOCH, when set, fixes the build time and the texts are then in
# UTC, so that two builds of one commit are byte for byte the same.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QORVELIN_BUILD_EPOCH $ENV{SOURCE_DATE_EPOCH})
  set(stamp_tz TZ=UTC)
else()
  string(TIMESTAMP QORVELIN_BUILD_EPOCH "%s")
  set(stamp_tz)
endif()

function(qorvelin_date out format)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${stamp_tz} LC_ALL=C
                          date -d @${QORVELIN_BUILD_EPOCH} "+${format}"
                  OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

qorvelin_date(QORVELIN_BUILD_TIME_TEXT "%a %b %e %H:%M:%S %Z %Y")
qorvelin_date(QORVELIN_BUILD_DATE_TEXT "%b %e %Y")
qorvelin_date(stamp_yymmdd "%y%m%d")
qorvelin_date(stamp_yyyymmdd "%Y%m%d")
qorvelin_date(stamp_hhmmss "%H%M%S")

# "1.00": major, point, minor in two places.
set(minor2 "0${PROJECT_VERSION_MINOR}")
string(SUBSTRING "${minor2}" 0 2 minor2)
if(PROJECT_VERSION_MINOR GREATER 9)
  set(minor2 "${PROJECT_VERSION_MINOR}")
endif()
set(patch2 "0${PROJECT_VERSION_PATCH}")
if(PROJECT_VERSION_PATCH GREATER 9)
  set(patch2 "${PROJECT_VERSION_PATCH}")
endif()
set(QORVELIN_SHORT_RELEASE "${PROJECT_VERSION_MAJOR}.${minor2}")
# Maintenance level: M and the patch number, P and the hot-fix level.
set(stamp_level "M${patch2}P00")
set(QORVELIN_LONG_RELEASE "${QORVELIN_SHORT_RELEASE}${stamp_level}${stamp_yymmdd}")
set(QORVELIN_DATED_RELEASE "${QORVELIN_SHORT_RELEASE}${stamp_level}${stamp_yyyymmdd}")
set(QORVELIN_BUILD_ID_8 "${stamp_yyyymmdd}")
set(QORVELIN_BUILD_ID_14 "${stamp_yyyymmdd}${stamp_hhmmss}")
set(QORVELIN_BUILD_ID_19 "QV${stamp_yyyymmdd}.${stamp_hhmmss}.${PROJECT_VERSION_MAJOR}")
math(EXPR QORVELIN_VERSION_VALUE
     "(${PROJECT_VERSION_MAJOR} << 16) | (${PROJECT_VERSION_MINOR} << 8) | ${PROJECT_VERSION_PATCH}")
set(QORVELIN_BUILD_DATE_VALUE ${stamp_yyyymmdd})
math(EXPR QORVELIN_BUILD_CLOCK_VALUE "1${stamp_hhmmss} - 1000000")
