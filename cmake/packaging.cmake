# Installing, and the archives of the self-contained program that CPack
# makes from the same install rules (TGZ on Linux, ZIP on Windows). The
# Debian package is built from packaging/debian by Debian's own tools; see
# debian_package.cmake. The install rules have three components:
#   program  the program and, outside Windows, its manual page;
#   docs     README.md, NEWS.md, docs/*.md and LICENSE in the
#            documentation folder;
#   archive  the same beside the program, in an archive only.
include(GNUInstallDirs)
# Installed folders, and so an archive's, get these modes whatever the
# umask of whoever installs or packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)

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
# Where each distribution wants them: Debian keeps the licence in its own
# copyright file, Fedora and Arch under share/licenses/trapezoid.
option(TRAPEZOID_INSTALL_DOCS "Install README.md, NEWS.md and docs/*.md into the documentation folder" ON)
set(TRAPEZOID_LICENSE_DIR "${CMAKE_INSTALL_DOCDIR}" CACHE STRING
  "Where LICENSE is installed, such as share/licenses/trapezoid; empty for nowhere")
# The README's links lead into docs/, which goes beside it everywhere.
file(GLOB documents ${PROJECT_SOURCE_DIR}/docs/*.md)
if(TRAPEZOID_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT docs)
  install(FILES ${documents} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT docs)
endif()
if(TRAPEZOID_LICENSE_DIR)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TRAPEZOID_LICENSE_DIR} COMPONENT docs)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/NEWS.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
install(FILES ${documents} DESTINATION docs COMPONENT archive EXCLUDE_FROM_ALL)

include(cmake/third_party.cmake)

set(CPACK_PACKAGE_VENDOR "trapezoid maintainers")
# A source archive holds the sources alone: no build trees, no npm
# packages, and no dot folders (git's, editors'). The release's source
# tarball is git's own archive; see make_dist.cmake.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/_build/" "/obj-[^/]*/" "/node_modules/" "/\\\\.[^/]+/")
set(CPACK_STRIP_FILES ON)
set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
# An archive is the program with the README and LICENSE beside it; the
# WebAssembly build's is the page's folder.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program archive)
if(WASI)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME web)
  set(CPACK_COMPONENTS_ALL page)
endif()
# The release's archives are packed by make_dist.cmake, byte for byte the
# same wherever they are made; one packed here by cpack is named apart, so
# that it is never taken for one of them.
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}-local")
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Read by cpack itself, to date every archive member, where the tree has
# the changelog.
set(CPACK_TRAPEZOID_CHANGELOG ${debian_dir}/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
include(CPack)

include(cmake/debian_package.cmake)

# The release, which the dist preset makes: see make_dist.cmake.
set(TRAPEZOID_DIST_DIR "" CACHE PATH "Where the target dist makes the release; empty for no such target")
if(TRAPEZOID_DIST_DIR)
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${TRAPEZOID_DIST_DIR}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/make_dist.cmake
    USES_TERMINAL
    COMMENT "Making the release in ${TRAPEZOID_DIST_DIR}")
endif()
