# Linux on another processor, with Debian's g++-TRIPLE cross compiler:
#   cmake --toolchain cmake/toolchains/linux.cmake -DTRAPEZOID_TRIPLE=s390x-linux-gnu ...
# Programs built for it run here under qemu-user, which finds the target's
# C library below -L.
set(TRAPEZOID_TRIPLE "" CACHE STRING "The cross compiler's target triple, such as aarch64-linux-gnu")
if(NOT TRAPEZOID_TRIPLE)
  message(FATAL_ERROR "name the target with -DTRAPEZOID_TRIPLE=..., such as aarch64-linux-gnu")
endif()
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TRAPEZOID_TRIPLE)

string(REGEX MATCH "^[^-]+" processor "${TRAPEZOID_TRIPLE}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_CXX_COMPILER ${TRAPEZOID_TRIPLE}-g++)

# qemu names a few processors its own way.
set(qemu_names i686 i386 arm arm powerpc64le ppc64le)
list(FIND qemu_names ${processor} at)
if(at GREATER_EQUAL 0)
  math(EXPR at "${at} + 1")
  list(GET qemu_names ${at} processor)
endif()
find_program(TRAPEZOID_QEMU qemu-${processor})
if(TRAPEZOID_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAPEZOID_QEMU} -L /usr/${TRAPEZOID_TRIPLE})
endif()
