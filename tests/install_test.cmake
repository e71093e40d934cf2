# Installs the build tree into a fresh prefix and runs the installed program
# through a piped dialogue, as a user who installed it would.
# Called with -DBUILD_DIR=... -DPREFIX=... -DMANUAL=... -DGZIP=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(file bin/trapezoid share/man/man1/trapezoid.1.gz
             share/doc/trapezoid/README.md share/doc/trapezoid/NEWS.md share/doc/trapezoid/LICENSE)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# Debian's own files belong to the Debian package alone.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
if(NOT installed STREQUAL "bin/trapezoid;share/doc/trapezoid/LICENSE;share/doc/trapezoid/NEWS.md;share/doc/trapezoid/README.md;share/man/man1/trapezoid.1.gz")
  message(FATAL_ERROR "installed more or less than the program, its manual and its documents:\n${installed}")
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
