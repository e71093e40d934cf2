# Read by cpack, after CPackConfig.cmake. Every time stamped on an archive
# comes from the latest changelog entry, as Debian dates its packages,
# unless the environment already sets one.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS "${CPACK_TRAPEZOID_CHANGELOG}")
  find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(DPKG_PARSECHANGELOG)
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${CPACK_TRAPEZOID_CHANGELOG} -STimestamp
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
