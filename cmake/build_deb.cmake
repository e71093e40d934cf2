# Lays out the source tree as a Debian source package, without any build
# trees, and builds the binary package from it.
# Called with -DSOURCE=... -DWORK=... -DOUTPUT=... -DVERSION=... -DDPKG_BUILDPACKAGE=...

# The package is of this version, with or without a Debian revision.
file(STRINGS "${SOURCE}/packaging/debian/changelog" latest_entry LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT latest_entry MATCHES "^trapezoid \\(${version_pattern}(-[^)]+)?\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not start with version ${VERSION}")
endif()

set(tree "${WORK}/trapezoid-${VERSION}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${tree}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
list(REMOVE_ITEM entries build .git)
foreach(entry IN LISTS entries)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${tree}" PATTERN node_modules EXCLUDE)
endforeach()
file(COPY "${SOURCE}/packaging/debian" DESTINATION "${tree}")

execute_process(COMMAND "${DPKG_BUILDPACKAGE}" -us -uc -b WORKING_DIRECTORY "${tree}"
  COMMAND_ERROR_IS_FATAL ANY)
file(GLOB debs "${WORK}/trapezoid_${VERSION}_*.deb" "${WORK}/trapezoid_${VERSION}-*_*.deb")
if(NOT debs)
  message(FATAL_ERROR "dpkg-buildpackage made no trapezoid package in ${WORK}")
endif()
file(COPY ${debs} DESTINATION "${OUTPUT}")
