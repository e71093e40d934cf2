# Installs the build tree into a fresh prefix and runs the installed program
# through a piped dialogue, as a user who installed it would.
# Called with -DBUILD_DIR=... -DPREFIX=... -DSOURCE=... -DMANUAL=... -DGZIP=..., and the
# layout asked for: -DDOCDIR=... -DDOCS=ON|OFF -DLICENSE_DIR=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected bin/trapezoid share/man/man1/trapezoid.1.gz)
if(DOCS)
  file(GLOB documents RELATIVE "${SOURCE}" "${SOURCE}/docs/*.md")
  list(TRANSFORM documents PREPEND ${DOCDIR}/)
  list(APPEND expected ${DOCDIR}/README.md ${DOCDIR}/NEWS.md ${documents})
endif()
if(LICENSE_DIR)
  list(APPEND expected ${LICENSE_DIR}/LICENSE)
endif()
# Debian's own files belong to the Debian package alone.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n${installed}\nbut the program, its manual and its documents are:\n${expected}")
endif()

# man reads the compressed page; it must be the manual, whole.
execute_process(COMMAND "${GZIP}" -dc "${PREFIX}/share/man/man1/trapezoid.1.gz"
  OUTPUT_VARIABLE installed_manual RESULT_VARIABLE status)
file(READ "${MANUAL}" manual)
if(NOT status EQUAL 0 OR NOT installed_manual STREQUAL manual)
  message(FATAL_ERROR "the installed manual page is not man/trapezoid.1")
endif()

file(WRITE "${PREFIX}/answers" "0 100\n4\n")
execute_process(COMMAND "${PREFIX}/bin/trapezoid"
  INPUT_FILE "${PREFIX}/answers" OUTPUT_VARIABLE shown RESULT_VARIABLE status)
set(expected "Enter left and right bounds>Enter number of subintervals>The approximate total area using\nthe trapezoidal method is: 14.204645")
if(NOT status EQUAL 0 OR NOT shown STREQUAL expected)
  message(FATAL_ERROR "installed program gave status ${status} and:\n${shown}")
endif()
