# Installing, and the packages CPack makes from the same install rules:
# the Debian package (DEB), and the archives of the self-contained program
# (TGZ on Linux, ZIP on Windows). Each installs one set of components:
#   program  the program and, outside Windows, its manual page;
#   debian   the Debian copyright file and changelog, in the doc folder;
#   archive  README and LICENSE, beside the program in an archive.
include(GNUInstallDirs)

set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)

# The changelog's latest entry names the version being packaged.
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
  set(gzipped ${PROJECT_BINARY_DIR}/gzipped)
  foreach(source IN ITEMS ${PROJECT_SOURCE_DIR}/man/trapezoid.1 ${debian_dir}/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${gzipped}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}
      COMMAND ${GZIP} -9n -c ${source} > ${gzipped}/${name}.gz
      DEPENDS ${source}
      COMMENT "Compressing ${name}")
  endforeach()
  add_custom_target(gzipped_documents ALL DEPENDS ${gzipped}/trapezoid.1.gz ${gzipped}/changelog.gz)

  install(FILES ${gzipped}/trapezoid.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES ${debian_dir}/copyright ${gzipped}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)

set(TRAPEZOID_PACKAGE_MAINTAINER
  "trapezoid maintainers <maintainers@users.noreply.c-seed-d6a8e6c9.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_VENDOR "trapezoid maintainers")
set(CPACK_PACKAGE_CONTACT "${TRAPEZOID_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION "\
trapezoid asks for two bounds and a number of subintervals, and prints the
composite trapezoidal approximation of the area under the built-in curve
y = 0.133213 * e^(0.001269 * x).
.
Every step is IEEE binary64 in a fixed order, so one input prints the same
digits on the same C library and processor features. It runs in one pass
and constant memory for any count a signed 32-bit integer holds.")
set(CPACK_STRIP_FILES ON)
set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: is worked out from the binary's shared libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()

# Read by cpack itself: it picks each generator's components, and the time
# stamped on every archive member.
set(CPACK_DEBIAN_CHANGELOG ${debian_dir}/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/remake_deb.cmake)
include(CPack)
