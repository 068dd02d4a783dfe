# What `cmake --install` puts where, the man page, and the two packages:
# qorvelin_<version>_amd64.deb (`cpack --preset linux`) and
# qorvelin-<version>-win64.zip (`cpack --preset windows`). Tests and
# benchmarks have no install rules.
include(GNUInstallDirs)
set(QORVELIN_MAINTAINER "The qorvelin developers <qorvelin@users.noreply.invalid>")

if(WIN32)
  # The DLL and the program side by side: hebdate.exe finds the module beside itself.
  install(TARGETS qorvelin LIBRARY DESTINATION .)
  install(TARGETS hebdate RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
else()
  # A private module folder: the module is loaded by path, nobody links to it.
  set(QORVELIN_INSTALL_MODULEDIR lib/qorvelin)
  install(TARGETS hebdate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS qorvelin LIBRARY DESTINATION ${QORVELIN_INSTALL_MODULEDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Debian's documentation folder: the licence in the machine-readable form,
  # referring to the system's copy of the text, and a native changelog.
  # string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set.
  string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(debian_doc ${PROJECT_BINARY_DIR}/debian-doc)
  configure_file(cmake/debian/copyright.in ${debian_doc}/copyright @ONLY)
  configure_file(cmake/debian/changelog.in ${debian_doc}/changelog @ONLY)
  add_custom_command(
    OUTPUT ${debian_doc}/changelog.gz
    COMMAND gzip -9 -n -f -k ${debian_doc}/changelog
    DEPENDS ${debian_doc}/changelog
    VERBATIM)
  add_custom_target(qorvelin_changelog ALL DEPENDS ${debian_doc}/changelog.gz)
  install(FILES ${debian_doc}/copyright ${debian_doc}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES tools/hebdate.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME hebdate)
  # hebdate looks for the installed module from its own folder, so the two
  # install folders are named once, here.
  cmake_path(RELATIVE_PATH QORVELIN_INSTALL_MODULEDIR BASE_DIRECTORY ${CMAKE_INSTALL_BINDIR}
             OUTPUT_VARIABLE module_dir_from_program)
  target_compile_definitions(hebdate PRIVATE
                             QORVELIN_MODULE_DIR_FROM_PROGRAM="${module_dir_from_program}")
  # Stripped, the binaries lose .comment too (the compiler's version), as
  # Debian's own packages do; plain strip keeps it.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(file ${CMAKE_INSTALL_BINDIR}/hebdate ${QORVELIN_INSTALL_MODULEDIR}/qorvelin.so)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")

  if(QORVELIN_MAN_PAGE)
    # hebdate(1) is written by hand, tools/hebdate.1; the build folder holds
    # the page as installed, compressed without a name or time.
    set(man_page ${PROJECT_BINARY_DIR}/hebdate.1)
    configure_file(tools/hebdate.1 ${man_page} COPYONLY)
    add_custom_command(
      OUTPUT ${man_page}.gz
      COMMAND gzip -9 -n -f -k ${man_page}
      DEPENDS ${man_page}
      COMMENT "Compressing the hebdate(1) man page"
      VERBATIM)
    add_custom_target(hebdate_man_page ALL DEPENDS ${man_page}.gz)
    install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

# The packaged program, like the module, is the same bytes from any build
# folder: no build paths in it, no link time stamp in the Windows image.
foreach(target hebdate hebdate_core qorvelin_host)
  target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                         -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endforeach()
# On Windows both images are linked stripped: strip would write a time stamp
# into the image headers.
if(WIN32)
  target_link_options(hebdate PRIVATE -Wl,--no-insert-timestamp -s)
endif()

set(CPACK_PACKAGE_NAME qorvelin)
set(CPACK_PACKAGE_VENDOR "The qorvelin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "HEBDATE format module: dates of the Hebrew calendar in Hebrew letters")
set(CPACK_VERBATIM_VARIABLES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QORVELIN_MAINTAINER}")
  file(READ cmake/debian/depends.cmake.in depends_script)
  string(CONFIGURE "${depends_script}" depends_script @ONLY)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackDebDepends.cmake CONTENT "${depends_script}")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackDebDepends.cmake)
  # The summary above is the description's first line.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
         "The program hebdate writes dates of the fixed Hebrew calendar in Hebrew\n"
         "letters (UTF-8 or Windows-1255), right-justified in a field 1 to 24 wide.\n"
         "It loads the HEBDATE format module, /usr/lib/qorvelin/qorvelin.so, as a\n"
         "host program does.")
endif()
include(CPack)
