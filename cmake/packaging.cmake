# Installing, and the archives of the self-contained program that CPack
# makes from the same install rules (TGZ on Linux, ZIP on Windows). The
# Debian package is built from packaging/debian by Debian's own tools; see
# debian_package.cmake. The install rules have three components:
#   program  the program and, outside Windows, its manual page;
#   docs     README.md and LICENSE in the documentation folder;
#   archive  the same two beside the program, in an archive only.
include(GNUInstallDirs)

set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)

# The changelog's latest entry names the version being packaged, and dates
# the archives.
file(STRINGS ${debian_dir}/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^trapezoid \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not start with version ${PROJECT_VERSION}")
endif()

# A Windows archive holds the program at its top, beside its README.
if(WIN32)
  set(program_destination .)
else()
  set(program_destination ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS trapezoid RUNTIME DESTINATION ${program_destination} COMPONENT program)
if(CMAKE_OBJCOPY AND NOT WIN32)
  # A stripped install goes as far as Debian's own strip: the compiler's
  # .comment and .note sections leave with the symbols.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:trapezoid>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT program)
endif()

if(NOT WIN32)
  # gzip -n leaves out the name and time that would make two builds differ.
  find_program(GZIP gzip REQUIRED)
  set(manual ${PROJECT_SOURCE_DIR}/man/trapezoid.1)
  set(gzipped_manual ${PROJECT_BINARY_DIR}/trapezoid.1.gz)
  add_custom_command(OUTPUT ${gzipped_manual}
    COMMAND ${GZIP} -9n -c ${manual} > ${gzipped_manual}
    DEPENDS ${manual}
    COMMENT "Compressing trapezoid.1")
  add_custom_target(gzipped_manual ALL DEPENDS ${gzipped_manual})
  install(FILES ${gzipped_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
endif()
set(documents ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${documents} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
install(FILES ${documents} DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_VENDOR "trapezoid maintainers")
set(CPACK_STRIP_FILES ON)
set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# An archive is the program with the README and LICENSE beside it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program archive)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Read by cpack itself, to date every archive member.
set(CPACK_TRAPEZOID_CHANGELOG ${debian_dir}/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
include(CPack)

include(cmake/debian_package.cmake)
