# What a self-contained program carries of other projects' code: the C
# library, or on Windows mingw-w64's runtime, and GCC's runtime library.
# Its archive ships a notice naming each, with its version, its licence
# and where its source is, read off the toolchain the program is built with.
if(NOT TRAPEZOID_SELF_CONTAINED OR WASI)
  return()
endif()

# The value of a macro that a header of the toolchain's defines.
function(trapezoid_macro_of header macro out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -dM -include ${header} -x c++ /dev/null
    OUTPUT_VARIABLE macros ERROR_QUIET)
  string(REGEX MATCH "#define ${macro} ([0-9]+)" found "${macros}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Which Debian package holds a file of the toolchain, and from which
# source package it was built: "" off Debian.
function(trapezoid_debian_origin file out)
  set(${out} "" PARENT_SCOPE)
  find_program(TRAPEZOID_DPKG_QUERY dpkg-query)
  if(NOT TRAPEZOID_DPKG_QUERY)
    return()
  endif()
  file(REAL_PATH "${file}" file)
  execute_process(COMMAND ${TRAPEZOID_DPKG_QUERY} -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  string(REGEX MATCH "^[^:,]+" package "${owner}")
  if(NOT package)
    return()
  endif()
  execute_process(COMMAND ${TRAPEZOID_DPKG_QUERY} -W -f=\${source:Package}\ \${Version} ${package}
    OUTPUT_VARIABLE source ERROR_QUIET)
  string(REGEX REPLACE "^([^ ]+) (.*)$" "Debian's package ${package} \\2, built from its source package \\1"
    origin "${source}")
  set(${out} "${origin}" PARENT_SCOPE)
endfunction()

# mingw keeps the stack protector's runtime in libssp.
set(gcc_parts libgcc)
if(WIN32)
  set(gcc_parts "libgcc and libssp")
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
trapezoid_debian_origin("${libgcc}" gcc_origin)

set(notice "trapezoid ${PROJECT_VERSION} is released under the MIT licence: see LICENSE.

This program is linked statically, so it carries code of the projects
below, each under its own licence. The program's whole source is the
release's source tarball, trapezoid-${PROJECT_VERSION}.tar.gz, so it can be
linked again against any other build of these libraries.
")
if(WIN32)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_MAJOR major)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_MINOR minor)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_BUGFIX bugfix)
  find_file(TRAPEZOID_MINGW_HEADER _mingw.h PATHS ${CMAKE_FIND_ROOT_PATH} /usr/share/mingw-w64
    PATH_SUFFIXES include NO_DEFAULT_PATH)
  trapezoid_debian_origin("${TRAPEZOID_MINGW_HEADER}" runtime_origin)
  string(APPEND notice "
mingw-w64's runtime ${major}.${minor}.${bugfix}
  Licence: the Zope Public License 2.1, with parts in the public domain
    (ZPL-2.1), as its COPYING.MinGW-w64-runtime says
  Source: https://www.mingw-w64.org/")
else()
  trapezoid_macro_of(features.h __GLIBC__ major)
  trapezoid_macro_of(features.h __GLIBC_MINOR__ minor)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.a
    OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE)
  trapezoid_debian_origin("${libc}" runtime_origin)
  string(APPEND notice "
The GNU C Library (glibc) ${major}.${minor}
  Licence: the GNU Lesser General Public License, version 2.1 or later
    (LGPL-2.1-or-later)
  Source: https://ftp.gnu.org/gnu/glibc/glibc-${major}.${minor}.tar.xz")
endif()
if(runtime_origin)
  string(APPEND notice ";\n    as built here, ${runtime_origin}")
endif()
string(APPEND notice "

GCC's runtime libraries (${gcc_parts}) ${CMAKE_CXX_COMPILER_VERSION}
  Licence: the GNU General Public License, version 3 or later, with the GCC
    Runtime Library Exception 3.1 (GPL-3.0-or-later WITH GCC-exception-3.1)
  Source: https://gcc.gnu.org/")
if(gcc_origin)
  string(APPEND notice ";\n    as built here, ${gcc_origin}")
endif()
# Compiled into the bound reader from its headers.
string(APPEND notice "

fast_float ${TRAPEZOID_FAST_FLOAT_VERSION}
  Licence: the MIT licence, or Apache-2.0, or BSL-1.0, at the recipient's
    choice (MIT OR Apache-2.0 OR BSL-1.0); under the MIT licence:

    Copyright (c) 2021 The fast_float authors

    Permission is hereby granted, free of charge, to any person obtaining a
    copy of this software and associated documentation files (the
    \"Software\"), to deal in the Software without restriction, including
    without limitation the rights to use, copy, modify, merge, publish,
    distribute, sublicense, and/or sell copies of the Software, and to
    permit persons to whom the Software is furnished to do so, subject to
    the following conditions:

    The above copyright notice and this permission notice shall be included
    in all copies or substantial portions of the Software.

    THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS
    OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
    MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
    IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
    CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
    TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
    SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
  Source: https://github.com/fastfloat/fast_float")
trapezoid_debian_origin("${TRAPEZOID_FAST_FLOAT_INCLUDE}/fast_float/fast_float.h" fast_float_origin)
if(fast_float_origin)
  string(APPEND notice ";\n    as built here, ${fast_float_origin}")
endif()
string(APPEND notice "\n")

set(TRAPEZOID_THIRD_PARTY ${PROJECT_BINARY_DIR}/THIRD-PARTY)
file(WRITE ${TRAPEZOID_THIRD_PARTY} "${notice}")
# The same, for the release's bill of materials: name|version|licence.
if(WIN32)
  set(runtime "mingw-w64-runtime|${major}.${minor}.${bugfix}|ZPL-2.1")
else()
  set(runtime "glibc|${major}.${minor}|LGPL-2.1-or-later")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/third-party.cmake
  "set(TRAPEZOID_EMBEDS \"${runtime}\" \"libgcc|${CMAKE_CXX_COMPILER_VERSION}|GPL-3.0-or-later WITH GCC-exception-3.1\"
    \"fast_float|${TRAPEZOID_FAST_FLOAT_VERSION}|MIT OR Apache-2.0 OR BSL-1.0\")\n")
install(FILES ${TRAPEZOID_THIRD_PARTY} DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
