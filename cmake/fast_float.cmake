# fast_float converts the bounds' decimal digits on every target. It is
# header-only, so a cross build takes this machine's copy: only its own
# folder, copied into the build tree, is put on the include path, never the
# rest of this machine's headers. The interface target fast_float_headers
# carries it, and TRAPEZOID_FAST_FLOAT_VERSION says which version it is
# ("" where its CMake package does not say).
# Some targets' platforms (WASI) search no folder of this machine's own,
# so the usual ones are named too.
find_path(TRAPEZOID_FAST_FLOAT_INCLUDE fast_float/fast_float.h NO_CMAKE_FIND_ROOT_PATH
  PATHS /usr/local/include /usr/include
  DOC "The folder that holds fast_float/fast_float.h")
if(NOT TRAPEZOID_FAST_FLOAT_INCLUDE)
  message(FATAL_ERROR "fast_float's headers were not found: install libfast-float-dev (Debian, "
                      "Ubuntu), fast_float-devel (Fedora) or fast_float (Arch), or set "
                      "TRAPEZOID_FAST_FLOAT_INCLUDE to the folder that holds fast_float/")
endif()
set(fast_float_copy ${PROJECT_BINARY_DIR}/fast_float)
file(COPY ${TRAPEZOID_FAST_FLOAT_INCLUDE}/fast_float DESTINATION ${fast_float_copy})
add_library(fast_float_headers INTERFACE)
target_include_directories(fast_float_headers SYSTEM INTERFACE ${fast_float_copy})

# Its CMake package, where it has one beside the headers, says which
# version they are.
get_filename_component(fast_float_prefix ${TRAPEZOID_FAST_FLOAT_INCLUDE} DIRECTORY)
find_package(FastFloat CONFIG QUIET HINTS ${fast_float_prefix} NO_CMAKE_FIND_ROOT_PATH)
set(TRAPEZOID_FAST_FLOAT_VERSION "${FastFloat_VERSION}")
