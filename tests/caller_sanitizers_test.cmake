# A sanitizer among a caller's own flags counts as the preset's does: the
# checks of the program's own libraries and heap, which a sanitizer's
# runtime would fail, are left out. Configured twice, with the caller's
# -fsanitize and without it, so that the check cannot pass by there being
# no such tests at all.
# Called with -DSOURCE=... -DWORK=... -DGENERATOR=... -DMAKE_PROGRAM=... -DCXX=...
set(own_checks program_needs_only_the_c_library program_holds_at_most_two_heap_blocks)
foreach(flags IN ITEMS "-fsanitize=address" "")
  file(REMOVE_RECURSE "${WORK}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "CXXFLAGS=${flags}" "LDFLAGS=${flags}"
      "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}" -DBUILD_TESTING=ON
      "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}"
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring with CXXFLAGS=\"${flags}\" failed:\n${said}")
  endif()
  execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${WORK}" -N
    OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  foreach(check IN LISTS own_checks)
    string(FIND "${listed}" ": ${check}\n" at)
    if(flags AND NOT at EQUAL -1)
      message(FATAL_ERROR "with CXXFLAGS=${flags}, ${check} is still run, and fails on a right program")
    elseif(NOT flags AND at EQUAL -1)
      message(FATAL_ERROR "without a sanitizer, ${check} is not run:\n${listed}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${WORK}")
