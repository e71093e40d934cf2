# Read by cpack for each generator, after CPackConfig.cmake.

# A Debian package is everything that installs by default, its copyright
# file included; an archive is the program with the README and LICENSE.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program archive)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

# Every time stamped on the package comes from the latest changelog entry,
# as Debian does it, unless the environment already sets one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(DPKG_PARSECHANGELOG)
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${CPACK_DEBIAN_CHANGELOG} -STimestamp
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  elseif(CPACK_GENERATOR STREQUAL "DEB")
    message(FATAL_ERROR "dpkg-parsechangelog (dpkg-dev) is needed to date the package")
  endif()
endif()
