# WebAssembly with WASI, built by clang with Debian's wasi-libc and its
# libc++ for wasm32 (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32, lld-14). Programs built for it run here under
# node, through run.mjs beside this file.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/wasi)

find_program(TRAPEZOID_CLANG NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${TRAPEZOID_CLANG})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

find_program(TRAPEZOID_NODE node)
if(TRAPEZOID_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TRAPEZOID_NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/wasi/run.mjs)
endif()
