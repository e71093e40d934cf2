# cmake --install and a Debian package made with `cpack -G DEB` in the
# release build tree. CPack takes the package's name, version and summary
# from project(), and the Debian maintainer from the contact.
include(GNUInstallDirs)

install(TARGETS trapezoid RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/trapezoid.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(TRAPEZOID_PACKAGE_MAINTAINER
  "trapezoid maintainers <maintainers@users.noreply.c-seed-d6a8e6c9.example>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_VENDOR "trapezoid maintainers")
set(CPACK_PACKAGE_CONTACT "${TRAPEZOID_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends: is worked out from the binary's shared libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
