# The flags a builder chooses. What correctness needs (C++20, no
# contraction, no exceptions, SSE2 arithmetic on 32-bit x86) is stated on
# the targets themselves. Warnings, hardening, path maps and sanitizers are
# options here, each off unless a preset turns it on, so that a
# distributor's own CXXFLAGS, CPPFLAGS and LDFLAGS reach every command line
# as given and nothing of ours overrides them.
#
# Every target of ours links the interface target trapezoid_flags
# privately, so none of this leaks into a consumer.
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(trapezoid_flags INTERFACE)

option(TRAPEZOID_WARNINGS "Warn about everything the sources are kept clean of" OFF)
option(TRAPEZOID_HARDENING "Harden the program as Debian's hardening=+all does" OFF)
option(TRAPEZOID_PREFIX_MAPS "Keep the source and build paths out of what is built" OFF)
option(TRAPEZOID_SANITIZE "Build with AddressSanitizer and UBSan, stopping at the first report" OFF)

if(TRAPEZOID_WARNINGS)
  target_compile_options(trapezoid_flags INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
    -Wdouble-promotion -Wold-style-cast -Wnon-virtual-dtor)
endif()

# A stack protector, FORTIFY where the optimiser can see the buffer sizes it
# needs, a position-independent executable, and on ELF stack clash
# protection, full RELRO and immediate binding; on x86 also control-flow
# protection. WebAssembly has none of these: its code and call stack lie
# outside the memory a program can write, and WASI's C library has no
# stack protector to link.
if(TRAPEZOID_HARDENING AND NOT WASI)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  check_pie_supported()
  target_compile_options(trapezoid_flags INTERFACE -fstack-protector-strong)
  target_compile_definitions(trapezoid_flags INTERFACE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  if(WIN32)
    # mingw keeps the protector's runtime in libssp, which the driver only
    # links when it sees the option at link time too.
    target_link_options(trapezoid_flags INTERFACE -fstack-protector-strong)
  else()
    target_compile_options(trapezoid_flags INTERFACE -fstack-clash-protection)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
    target_compile_options(trapezoid_flags INTERFACE -fcf-protection)
  endif()
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    target_link_options(trapezoid_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
  endif()
endif()

# So that two checkouts in different folders build the same bytes.
if(TRAPEZOID_PREFIX_MAPS)
  target_compile_options(trapezoid_flags INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
endif()

if(TRAPEZOID_SANITIZE)
  target_compile_options(trapezoid_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(trapezoid_flags INTERFACE -fsanitize=address,undefined)
endif()
# libFuzzer's coverage must reach the code it drives, not only its harness.
if(TRAPEZOID_BUILD_FUZZERS)
  target_compile_options(trapezoid_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# Links one of our programs with its C library, so that it runs on any
# machine of its kind, when the build is self-contained: as a static PIE
# where the toolchain can link one, so ASLR keeps working, and plain static
# where it cannot (Debian's cross C libraries ship the start file a static
# PIE needs only for some targets).
function(trapezoid_link_self_contained target)
  # A WebAssembly module holds all it links already.
  if(NOT TRAPEZOID_SELF_CONTAINED OR WASI)
    return()
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
    return()
  endif()
  check_linker_flag(CXX -static-pie TRAPEZOID_LINKS_STATIC_PIE)
  if(TRAPEZOID_LINKS_STATIC_PIE AND CMAKE_POSITION_INDEPENDENT_CODE)
    # Given among the libraries, so it comes after the -pie that CMake adds
    # to every position-independent executable, and wins.
    target_link_libraries(${target} PRIVATE -static-pie)
  else()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

# The program loads nothing it does not use: without this, the C++ runtime
# that the compiler driver always links would stay among its dependencies.
function(trapezoid_link_only_what_is_used target)
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    target_link_options(${target} PRIVATE LINKER:--as-needed)
  endif()
endfunction()
