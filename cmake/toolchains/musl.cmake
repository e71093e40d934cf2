# Linux with musl, Debian's musl-dev, as the C library, linked into a static
# PIE. musl is made to be linked statically and asks only that its notice
# travel with the program, and its exp is one piece of C on every processor,
# so the program prints the same digits on any processor of its kind:
#   cmake --toolchain cmake/toolchains/musl.cmake [-DTRAPEZOID_TRIPLE=aarch64-linux-gnu] ...
# TRAPEZOID_TRIPLE names the GCC that compiles, as Debian names its
# compilers (this machine's own unless given), whose libstdc++ headers the
# program's few C++ headers come from; it links none of libstdc++. A program
# for another processor runs here under qemu-user.
cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
set(TRAPEZOID_TRIPLE "${host_processor}-linux-gnu" CACHE STRING
  "The GCC that compiles, by Debian's triple, such as aarch64-linux-gnu")
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRAPEZOID_TRIPLE)

# Tests that link this machine's C library (GoogleTest, the table's
# runner) are built without this toolchain (tests/CMakeLists.txt).
set(TRAPEZOID_C_LIBRARY musl)

string(REGEX MATCH "^[^-]+" processor "${TRAPEZOID_TRIPLE}")
string(REGEX REPLACE "-gnu[a-z0-9]*$" "-musl" musl_triple "${TRAPEZOID_TRIPLE}")
set(CMAKE_CXX_COMPILER ${TRAPEZOID_TRIPLE}-g++)
if(NOT processor STREQUAL host_processor)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  find_program(TRAPEZOID_QEMU qemu-${processor})
  if(TRAPEZOID_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAPEZOID_QEMU})
  endif()
endif()

set(musl_include /usr/include/${musl_triple})
set(musl_lib /usr/lib/${musl_triple})
# What the program's archive names as the C library it carries.
set(TRAPEZOID_C_LIBRARY_ARCHIVE ${musl_lib}/libc.a)
if(NOT EXISTS ${musl_lib}/libc.a)
  message(FATAL_ERROR "musl for ${processor} is not installed: install musl-dev"
                      " (for another processor, musl-dev:ARCH, after dpkg --add-architecture ARCH)")
endif()

# The compiler's own search path, less its C library's folders: libstdc++'s
# headers, then musl's, then GCC's own (stddef.h and the like).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null
  ERROR_VARIABLE said OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" _ "${said}")
string(REGEX MATCHALL "[^ \n]+" searched "${CMAKE_MATCH_1}")
# Each path is quoted, as the command line takes the flags: a folder's name
# may hold a space.
set(cxx_headers "")
set(gcc_headers "")
foreach(folder IN LISTS searched)
  file(REAL_PATH ${folder} folder)
  if(folder MATCHES "/c\\+\\+/")
    string(APPEND cxx_headers " -isystem \"${folder}\"")
  elseif(folder MATCHES "/gcc(-cross)?/")
    string(APPEND gcc_headers " -isystem \"${folder}\"")
  endif()
endforeach()
set(CMAKE_CXX_FLAGS_INIT
  "-nostdinc${cxx_headers} -isystem \"${musl_include}\"${gcc_headers} -include \"${CMAKE_CURRENT_LIST_DIR}/musl/libstdcxx_on_musl.h\"")

# The start files and libraries a static PIE on musl is linked from, named
# one by one: GCC's own would be glibc's.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbeginS.o
  OUTPUT_VARIABLE crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtendS.o
  OUTPUT_VARIABLE crtend OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> -nostdlib -static-pie ${musl_lib}/rcrt1.o ${musl_lib}/crti.o ${crtbegin} <OBJECTS> -o <TARGET> <LINK_LIBRARIES> ${musl_lib}/libc.a ${libgcc} ${crtend} ${musl_lib}/crtn.o")
