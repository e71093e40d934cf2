# Run by cpack after it has made a package. CPack's DEB writer gives the
# package's members and folders the modes of the umask it runs under, so
# the same source would make different packages for different users. The
# .deb is therefore made again by dpkg-deb, Debian's own tool, from its own
# contents with fixed modes: folders and programs 0755, all else 0644, all
# owned by root, every time clamped to SOURCE_DATE_EPOCH.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DPKG_DEB dpkg-deb REQUIRED)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${package}.contents")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${package}" "${tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD_RECURSE "${tree}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
  file(GLOB programs "${tree}/usr/bin/*")
  file(CHMOD ${programs} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  execute_process(COMMAND "${DPKG_DEB}" --root-owner-group --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
