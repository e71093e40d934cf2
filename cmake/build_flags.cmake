# The flags every target of ours links privately, named once here so that
# no build kind can drift from another, and none leaks into a consumer.
include(CheckPIESupported)
check_pie_supported()

add_library(trapezoid_flags INTERFACE)

target_compile_options(trapezoid_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wdouble-promotion -Wold-style-cast -Wnon-virtual-dtor)

# Hardening, on every build of the program, as Debian's hardening=+all has
# it: a stack protector, FORTIFY where the optimiser can see the buffer
# sizes it needs, a position-independent executable, and on ELF stack clash
# protection, full RELRO and immediate binding; on x86 also control-flow
# protection.
target_compile_options(trapezoid_flags INTERFACE -fstack-protector-strong)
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
target_compile_definitions(trapezoid_flags INTERFACE
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
set_property(TARGET trapezoid_flags PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
if(NOT WIN32)
  target_link_options(trapezoid_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# No build path reaches an artifact, so two checkouts build the same bytes.
target_compile_options(trapezoid_flags INTERFACE
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
  -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

option(TRAPEZOID_SANITIZE "Build with AddressSanitizer and UBSan, stopping at the first report" OFF)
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
# machine of its kind, when the build is self-contained.
function(trapezoid_link_self_contained target)
  if(NOT TRAPEZOID_SELF_CONTAINED)
    return()
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  else()
    # Static and still position-independent, so ASLR keeps working. Given
    # among the libraries, so it comes after the -pie that CMake adds to
    # every position-independent executable, and wins.
    target_link_libraries(${target} PRIVATE -static-pie)
  endif()
endfunction()
