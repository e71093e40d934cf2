# The Debian package, made the way Debian makes one: this source tree, with
# packaging/debian as its debian folder, built by dpkg-buildpackage. That
# configures, builds and tests the program in a tree of its own, with
# Debian's flags and hardening=+all, and packs it. The target `deb` runs it
# and leaves the .deb in this build tree.
if(CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
if(NOT EXISTS ${debian_dir}/changelog)
  return()
endif()
find_program(DPKG_BUILDPACKAGE dpkg-buildpackage)
if(NOT DPKG_BUILDPACKAGE)
  # The package preset builds this target: it says what is missing.
  add_custom_target(deb
    COMMAND ${CMAKE_COMMAND} -E echo
            "trapezoid: the Debian package is built by dpkg-buildpackage, which is not installed:"
            "install dpkg-dev and debhelper (and the Build-Depends of packaging/debian/control)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()
add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/debian-source
          -DOUTPUT=${PROJECT_BINARY_DIR} -DVERSION=${PROJECT_VERSION}
          -DDPKG_BUILDPACKAGE=${DPKG_BUILDPACKAGE} -P ${PROJECT_SOURCE_DIR}/cmake/build_deb.cmake
  USES_TERMINAL
  COMMENT "Building the Debian package with dpkg-buildpackage")
