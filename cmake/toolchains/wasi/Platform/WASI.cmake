# WebAssembly programs with the WASI system interface: one module a
# program, with no shared libraries.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
