# 64-bit Windows, with Debian's g++-mingw-w64-x86-64 in its win32-threads
# flavour. Programs built for it run here under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)

# wine64 itself where wine keeps it, since Debian's wine64 package lacks the
# wine script; or whichever wine is on the path.
find_program(TRAPEZOID_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TRAPEZOID_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAPEZOID_WINE})
endif()
