# What a self-contained program, or the page, carries of other projects'
# code: the C library (musl, glibc, mingw-w64's runtime, wasi-libc), GCC's
# runtime libraries, fast_float, and the page's npm packages. Its archive
# ships THIRD-PARTY, naming each with its version, its licence and where
# its source is, read off the toolchain the program is built with; and in
# licenses/ the texts those licences ask to travel with a binary: the
# Debian copyright file of the package each was linked from, which holds
# its notices, and every licence text that file names in Debian's
# /usr/share/common-licenses, which a reader elsewhere does not have.
if(NOT (TRAPEZOID_SELF_CONTAINED OR WASI))
  return()
endif()

# The value of a macro that a header of the toolchain's defines.
function(trapezoid_macro_of header macro out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -dM -include ${header} -x c++ /dev/null
    OUTPUT_VARIABLE macros ERROR_QUIET)
  string(REGEX MATCH "#define ${macro} ([0-9]+)" found "${macros}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Which Debian package holds a file of the toolchain: sets PREFIX_package,
# PREFIX_version, PREFIX_source and PREFIX_source_version, and
# PREFIX_copyright to its copyright file; all "" off Debian.
function(trapezoid_debian_package file prefix)
  foreach(part package version source source_version copyright)
    set(${prefix}_${part} "" PARENT_SCOPE)
  endforeach()
  find_program(TRAPEZOID_DPKG_QUERY dpkg-query)
  if(NOT TRAPEZOID_DPKG_QUERY OR NOT EXISTS "${file}")
    return()
  endif()
  file(REAL_PATH "${file}" file)
  execute_process(COMMAND ${TRAPEZOID_DPKG_QUERY} -S ${file} OUTPUT_VARIABLE owner ERROR_QUIET)
  # The first owner, with its architecture where it has one (musl-dev:arm64).
  string(REGEX MATCH "^[^:,]+(:[a-z0-9]+)?" package "${owner}")
  if(NOT package)
    return()
  endif()
  execute_process(COMMAND ${TRAPEZOID_DPKG_QUERY} -W
                          "-f=\${Version} \${source:Package} \${source:Version}" ${package}
    OUTPUT_VARIABLE found ERROR_QUIET)
  string(REPLACE " " ";" found "${found}")
  list(GET found 0 version)
  list(GET found 1 source)
  list(GET found 2 source_version)
  set(${prefix}_package ${package} PARENT_SCOPE)
  set(${prefix}_version ${version} PARENT_SCOPE)
  set(${prefix}_source ${source} PARENT_SCOPE)
  set(${prefix}_source_version ${source_version} PARENT_SCOPE)
  string(REGEX REPLACE ":.*" "" name "${package}")
  if(EXISTS /usr/share/doc/${name}/copyright)
    set(${prefix}_copyright /usr/share/doc/${name}/copyright PARENT_SCOPE)
  endif()
endfunction()

set(notice "")
set(licence_files "") # source|name in licenses/ pairs
set(embeds "")        # name|version|licence|notices in licenses/, for the bill of materials

# The texts of /usr/share/common-licenses that a copyright file names.
function(trapezoid_common_licences copyright out)
  file(STRINGS ${copyright} lines REGEX "/usr/share/common-licenses/")
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9+_.-]*[A-Za-z0-9+_-]" named "${lines}")
  string(REPLACE "/usr/share/common-licenses/" "" named "${named}")
  list(REMOVE_DUPLICATES named)
  set(${out} ${named} PARENT_SCOPE)
endfunction()

# Adds a library's entry. TITLE and VERSION name it; LICENCE says its
# licence in words, SPDX as an expression; UPSTREAM is where its authors
# publish it; FILE is a file of the toolchain it comes from, and TEXTS the
# licence texts Debian keeps apart that it needs.
function(trapezoid_embeds key)
  cmake_parse_arguments(PARSE_ARGV 1 it "" "TITLE;VERSION;LICENCE;SPDX;UPSTREAM;FILE" "TEXTS")
  trapezoid_debian_package("${it_FILE}" debian)
  set(entry "\n${it_TITLE} ${it_VERSION}\n  Licence: ${it_LICENCE}")
  set(texts ${it_TEXTS})
  if(debian_copyright)
    trapezoid_common_licences(${debian_copyright} named)
    list(APPEND texts ${named})
    list(REMOVE_DUPLICATES texts)
  endif()
  foreach(text IN LISTS texts)
    if(EXISTS /usr/share/common-licenses/${text})
      # Some are links to others (GPL to GPL-3): the text goes under each name.
      file(REAL_PATH /usr/share/common-licenses/${text} source)
      string(APPEND entry "\n  Text: licenses/${text}")
      list(APPEND licence_files "${source}|${text}")
    endif()
  endforeach()
  if(debian_package)
    string(APPEND entry "
  From: Debian's package ${debian_package} ${debian_version}
  Source: Debian's source package ${debian_source} ${debian_source_version}, which
    \"apt-get source ${debian_source}=${debian_source_version}\" fetches, and which
    Debian's snapshot archive keeps once newer versions replace it;
    upstream, ${it_UPSTREAM}")
  else()
    string(APPEND entry "\n  Source: ${it_UPSTREAM}")
  endif()
  set(copyright_name "")
  if(debian_copyright)
    # One package's copyright file serves all it provides (libgcc, libssp).
    set(copyright_name ${key}.copyright)
    string(LENGTH "${debian_copyright}|" prefix_length)
    foreach(pair IN LISTS licence_files)
      string(FIND "${pair}" "${debian_copyright}|" at)
      if(at EQUAL 0)
        string(SUBSTRING "${pair}" ${prefix_length} -1 copyright_name)
      endif()
    endforeach()
    string(APPEND entry "\n  Notices: licenses/${copyright_name}")
    list(APPEND licence_files "${debian_copyright}|${copyright_name}")
  endif()
  set(notice "${notice}${entry}\n" PARENT_SCOPE)
  set(licence_files ${licence_files} PARENT_SCOPE)
  # The bill of materials names the very build: Debian's version of it,
  # where it came from Debian.
  set(version ${it_VERSION})
  if(debian_version)
    set(version ${debian_version})
  endif()
  set(embeds ${embeds} "${key}|${version}|${it_SPDX}|${copyright_name}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libc.a
  OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(WIN32)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_MAJOR major)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_MINOR minor)
  trapezoid_macro_of(_mingw.h __MINGW64_VERSION_BUGFIX bugfix)
  # The runtime is linked from its libraries, whose package is not the
  # headers' one. Its string conversions and formatting (gdtoa,
  # mingw_pformat) are under David Gay's and Lucent's notices, which its
  # copyright file holds.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libmingwex.a
    OUTPUT_VARIABLE mingwex OUTPUT_STRIP_TRAILING_WHITESPACE)
  trapezoid_embeds(mingw-w64-runtime TITLE "mingw-w64's runtime" VERSION ${major}.${minor}.${bugfix}
    LICENCE "the Zope Public License 2.1, with parts in the public domain and gdtoa
    under Lucent's and David Gay's notices (ZPL-2.1 AND LicenseRef-gdtoa)"
    SPDX "ZPL-2.1 AND LicenseRef-gdtoa" UPSTREAM "https://www.mingw-w64.org/"
    FILE "${mingwex}")
elseif(WASI)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} --target=${CMAKE_CXX_COMPILER_TARGET} -print-file-name=libc.a
    OUTPUT_VARIABLE libc OUTPUT_STRIP_TRAILING_WHITESPACE)
  trapezoid_debian_package("${libc}" wasi_libc)
  trapezoid_embeds(wasi-libc TITLE "wasi-libc, with musl and cloudlibc" VERSION "${wasi_libc_version}"
    LICENCE "the MIT licence (musl), the BSD 2-clause licence (cloudlibc), CC0 1.0,
    and others its copyright file names
    (MIT AND BSD-2-Clause AND CC0-1.0 AND LicenseRef-wasi-libc)"
    SPDX "MIT AND BSD-2-Clause AND CC0-1.0 AND LicenseRef-wasi-libc"
    UPSTREAM "https://github.com/WebAssembly/wasi-libc" FILE "${libc}")
elseif(TRAPEZOID_C_LIBRARY STREQUAL "musl")
  set(libc ${TRAPEZOID_C_LIBRARY_ARCHIVE})
  trapezoid_debian_package("${libc}" musl)
  string(REGEX REPLACE "-[^-]*$" "" musl_version "${musl_version}")
  trapezoid_embeds(musl TITLE "musl" VERSION "${musl_version}"
    LICENCE "the MIT licence, with parts under the BSD and ISC licences and in the
    public domain, as its copyright file says (MIT AND BSD-2-Clause AND BSD-3-Clause
    AND ISC AND LicenseRef-musl)"
    SPDX "MIT AND BSD-2-Clause AND BSD-3-Clause AND ISC AND LicenseRef-musl"
    UPSTREAM "https://musl.libc.org/releases/musl-${musl_version}.tar.gz" FILE "${libc}")
else()
  trapezoid_macro_of(features.h __GLIBC__ major)
  trapezoid_macro_of(features.h __GLIBC_MINOR__ minor)
  trapezoid_embeds(glibc TITLE "The GNU C Library (glibc)" VERSION ${major}.${minor}
    LICENCE "the GNU Lesser General Public License, version 2.1 or later
    (LGPL-2.1-or-later)" SPDX LGPL-2.1-or-later TEXTS LGPL-2.1
    UPSTREAM "https://ftp.gnu.org/gnu/glibc/glibc-${major}.${minor}.tar.xz" FILE "${libc}")
endif()

# GCC's own version. Debian's mingw compiler calls itself 12-win32, in its
# macros too (12.0.0), so the version of the package its libgcc came from
# says which GCC it is where there is one; the macros say it elsewhere.
# mingw keeps the stack protector's runtime in libssp, beside libgcc.
if(NOT WASI)
  trapezoid_macro_of(stddef.h __GNUC__ gcc_major)
  trapezoid_macro_of(stddef.h __GNUC_MINOR__ gcc_minor)
  trapezoid_macro_of(stddef.h __GNUC_PATCHLEVEL__ gcc_patch)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(gcc_version ${gcc_major}.${gcc_minor}.${gcc_patch})
  trapezoid_debian_package("${libgcc}" gcc_debian)
  if(gcc_debian_version MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)")
    set(gcc_version ${CMAKE_MATCH_1})
  endif()
  set(gcc_libraries libgcc)
  if(WIN32)
    set(gcc_libraries libgcc libssp)
  endif()
  foreach(library IN LISTS gcc_libraries)
    trapezoid_embeds(${library} TITLE "GCC's runtime library ${library}"
      VERSION ${gcc_version}
      LICENCE "the GNU General Public License, version 3 or later, with the GCC
    Runtime Library Exception 3.1 (GPL-3.0-or-later WITH GCC-exception-3.1)"
      SPDX "GPL-3.0-or-later WITH GCC-exception-3.1" TEXTS GPL-3 UPSTREAM "https://gcc.gnu.org/"
      FILE "${libgcc}")
  endforeach()
endif()

# Compiled into the bound reader from its headers. The licences are those
# of the copyright file that ships beside it: BSL-1.0 came upstream after
# the version Debian 12 packages.
trapezoid_embeds(fast_float TITLE fast_float VERSION "${TRAPEZOID_FAST_FLOAT_VERSION}"
  LICENCE "the MIT licence or Apache-2.0, at the recipient's choice
    (MIT OR Apache-2.0)" SPDX "MIT OR Apache-2.0"
  UPSTREAM "https://github.com/fastfloat/fast_float"
  FILE "${TRAPEZOID_FAST_FLOAT_INCLUDE}/fast_float/fast_float.h")

# The page's own scripts from npm, at the versions package-lock.json pins,
# with the licence texts the page's folder holds beside them.
set(scripts "") # module|version|licence for the bill of materials
if(WASI)
  file(READ ${PROJECT_SOURCE_DIR}/web/package-lock.json lock)
  set(modules @xterm/xterm @xterm/addon-fit @bjorn3/browser_wasi_shim decimal.js)
  set(titles "xterm.js, the terminal" "xterm.js's fit addon" "browser_wasi_shim, the WASI shim"
    "decimal.js, the figure's exact arithmetic")
  set(spdx MIT MIT "MIT OR Apache-2.0" MIT)
  set(licences "the MIT licence" "the MIT licence" "the MIT licence or Apache-2.0, at the recipient's choice"
    "the MIT licence")
  set(texts "xterm.LICENSE and xterm-microsoft.LICENSE" "addon-fit.LICENSE and xterm-microsoft.LICENSE"
    "wasi/LICENSE-MIT and wasi/LICENSE-APACHE" "decimal.LICENSE")
  # The holders whose notices the scripts carry, where their licence texts
  # do not name them all: xterm.js's headers name the author of the vt100
  # it was forked from, and Microsoft for code from Visual Studio Code.
  set(holders "the xterm.js authors, SourceLair Private Company and Christopher
    Jeffrey (its LICENSE), Fabrice Bellard and Microsoft Corporation (its
    headers: the vt100 it was forked from, and code from Visual Studio Code)"
    "the xterm.js authors (its LICENSE), Christopher Jeffrey, Fabrice Bellard
    and Microsoft Corporation (its headers, which are xterm.js's)" "" "")
  set(upstreams https://github.com/xtermjs/xterm.js https://github.com/xtermjs/xterm.js
    https://github.com/bjorn3/browser_wasi_shim https://github.com/MikeMcl/decimal.js)
  foreach(module title licence id text upstream holder IN ZIP_LISTS modules titles licences spdx texts upstreams
          holders)
    string(JSON version GET "${lock}" packages "node_modules/${module}" version)
    string(APPEND notice "\n${title} ${version}\n  Licence: ${licence} (${id})\n")
    if(holder)
      string(APPEND notice "  Copyright: ${holder}\n")
    endif()
    string(APPEND notice "  Text: ${text}
  Source: npm's package ${module} ${version}; upstream, ${upstream}\n")
    list(APPEND scripts "${module}|${version}|${id}")
  endforeach()
endif()

if(WASI)
  set(what "The page's WebAssembly module is linked statically, and the page\nruns scripts of others, so it carries")
  set(component page)
else()
  set(what "This program is linked statically, so it carries")
  set(component archive)
endif()
file(WRITE ${PROJECT_BINARY_DIR}/THIRD-PARTY
"trapezoid ${PROJECT_VERSION} is released under the MIT licence: see LICENSE.

${what} code of the projects
below, each under its own licence. The program's whole source is the
release's source tarball, trapezoid-${PROJECT_VERSION}.tar.gz, so it can be
linked again against any other build of these libraries.
${notice}")
install(FILES ${PROJECT_BINARY_DIR}/THIRD-PARTY DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
list(REMOVE_DUPLICATES licence_files)
foreach(pair IN LISTS licence_files)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 name)
  install(FILES ${from} DESTINATION licenses RENAME ${name} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# The same, for the release's bill of materials.
list(JOIN embeds "\" \"" quoted)
list(JOIN scripts "\" \"" quoted_scripts)
file(WRITE ${PROJECT_BINARY_DIR}/third-party.cmake
  "set(TRAPEZOID_EMBEDS \"${quoted}\")\nset(TRAPEZOID_SCRIPTS \"${quoted_scripts}\")\n")
