# The program never takes its locale from the environment: under one whose
# decimal separator is a comma, it still reads and prints a point, and a
# comma still ends a number. The locale is made here, so that the test
# needs none installed on the machine.
# Called with -DPROGRAM=... -DLOCALEDEF=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(source "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n")
foreach(category IN ITEMS CTYPE COLLATE MONETARY TIME MESSAGES PAPER NAME ADDRESS TELEPHONE
                          MEASUREMENT IDENTIFICATION)
  string(APPEND source "LC_${category}\ncopy \"POSIX\"\nEND LC_${category}\n")
endforeach()
file(WRITE "${WORK}/comma" "${source}")
execute_process(COMMAND "${LOCALEDEF}" -c -f UTF-8 -i "${WORK}/comma" "${WORK}/xx_XX.UTF-8"
  OUTPUT_QUIET ERROR_VARIABLE made)
if(NOT EXISTS "${WORK}/xx_XX.UTF-8/LC_NUMERIC")
  message("skipped: localedef could not make a locale (Debian's locales package has its sources)\n${made}")
  return()
endif()
set(under_the_locale "${CMAKE_COMMAND}" -E env "LOCPATH=${WORK}" LC_ALL=xx_XX.UTF-8 LANG=xx_XX.UTF-8)

# Otherwise a locale that did not take would pass the test.
execute_process(COMMAND ${under_the_locale} printf "%.1f" 1.5 OUTPUT_VARIABLE probe)
if(NOT probe STREQUAL "1,5")
  message(FATAL_ERROR "the comma locale did not take: printf wrote \"${probe}\"")
endif()

set(prompts "Enter left and right bounds>Enter number of subintervals>")
set(inputs "0 0.5 4" "0,5 1 4")
set(outputs "${prompts}The approximate total area using\nthe trapezoidal method is: 0.066628"
            "Enter left and right bounds>")
set(errors "" "trapezoid: expected the right bound, found \",5\"\n")
foreach(input expected_out expected_err IN ZIP_LISTS inputs outputs errors)
  file(WRITE "${WORK}/in" "${input}")
  execute_process(COMMAND ${under_the_locale} "${PROGRAM}" INPUT_FILE "${WORK}/in"
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out STREQUAL expected_out OR NOT err STREQUAL expected_err)
    message(FATAL_ERROR "under a comma locale, \"${input}\" gave\n${out}\n${err}")
  endif()
endforeach()
