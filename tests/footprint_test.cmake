# What the built program takes from the machine. In a dynamic build it
# loads only the C library and its maths library, which musl keeps in one
# (CHECK=libraries), and on
# no path, good or bad, does it hold more heap blocks than the buffers of
# its streams: two from a file, one through a pipe (CHECK=heap).
# Called with -DCHECK=... -DPROGRAM=... and -DREADELF=... or -DVALGRIND=... -DWORK=...
if(CHECK STREQUAL "libraries")
  execute_process(COMMAND "${READELF}" -d "${PROGRAM}" OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  if(NOT needed STREQUAL "Shared library: [libm.so.6];Shared library: [libc.so.6]"
     AND NOT needed MATCHES "^Shared library: \\[libc(\\.musl-[^]]+)?\\.so(\\.1)?\\]$")
    message(FATAL_ERROR "the program loads more than the C library:\n${needed}")
  endif()
  return()
endif()

if(NOT VALGRIND)
  message("skipped: valgrind is not installed")
  return()
endif()
file(MAKE_DIRECTORY "${WORK}")
# From a file, the buffers of standard input and output; through a pipe,
# which the program reads unbuffered, that of standard output alone.
set(inputs "0 100\n4\n" "0 hundred\n" "0 100\n4294967297\n" "" "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz 1\n")
set(outputs "${WORK}/out" "${WORK}/out" "${WORK}/out" "${WORK}/out" "/dev/full")
foreach(input output IN ZIP_LISTS inputs outputs)
  file(WRITE "${WORK}/in" "${input}")
  foreach(through IN ITEMS file pipe)
    if(through STREQUAL "file")
      set(most 2)
      execute_process(COMMAND "${VALGRIND}" --log-file=${WORK}/log "${PROGRAM}"
        INPUT_FILE "${WORK}/in" OUTPUT_FILE "${output}" ERROR_QUIET)
    else()
      set(most 1)
      execute_process(COMMAND cat "${WORK}/in"
        COMMAND "${VALGRIND}" --log-file=${WORK}/log "${PROGRAM}"
        OUTPUT_FILE "${output}" ERROR_QUIET)
    endif()
    file(READ "${WORK}/log" log)
    if(NOT log MATCHES "total heap usage: ([0-9,]+) allocs")
      message(FATAL_ERROR "valgrind said nothing of the heap:\n${log}")
    endif()
    string(REPLACE "," "" blocks "${CMAKE_MATCH_1}")
    if(blocks GREATER most)
      message(FATAL_ERROR "${blocks} heap blocks for the input \"${input}\" from a ${through} to ${output}")
    endif()
  endforeach()
endforeach()
