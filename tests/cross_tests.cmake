# The tests of a cross build. The program is built for the target; the
# dialogue tests are built for this machine, in a tree of their own below
# this one, and start it through the emulator. The same table then checks
# the foreign program that checks every native build.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(WARNING "No CMAKE_CROSSCOMPILING_EMULATOR to run the ${CMAKE_SYSTEM_PROCESSOR} program "
                  "with: its tests are skipped; the program is built all the same.")
  return()
endif()

if(WIN32)
  set(platform windows)
elseif(WASI)
  set(platform wasi)
else()
  set(platform posix)
endif()

include(ExternalProject)
set(host_tree ${CMAKE_CURRENT_BINARY_DIR}/host)
ExternalProject_Add(host_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_tree}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  CMAKE_CACHE_ARGS
    -DBUILD_TESTING:BOOL=ON
    -DTRAPEZOID_PROGRAM_UNDER_TEST:FILEPATH=$<TARGET_FILE:trapezoid>
    -DTRAPEZOID_PROGRAM_LAUNCHER:STRING=${CMAKE_CROSSCOMPILING_EMULATOR}
    -DTRAPEZOID_PROGRAM_PLATFORM:STRING=${platform}
    -DTRAPEZOID_WARNINGS:BOOL=${TRAPEZOID_WARNINGS}
    -DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL=${CMAKE_COMPILE_WARNING_AS_ERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_tree} --target console_tests
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  DEPENDS trapezoid)

add_test(NAME dialogue_table
  COMMAND ${host_tree}/tests/console_tests --gtest_filter=Cases/Dialogue.*)
set_tests_properties(dialogue_table PROPERTIES TIMEOUT 900)

if(WIN32)
  # wine would start a server for every run and let it go; one server,
  # kept up for the whole test run in a prefix of this tree's own, makes
  # each dialogue take a fraction of a second instead of several.
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine)
  get_filename_component(wine_dir ${wine} DIRECTORY)
  find_program(WINESERVER NAMES wineserver64 wineserver HINTS ${wine_dir} REQUIRED)
  set(wine_environment WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine WINEDEBUG=-all)
  # The server and the services wineboot starts outlive the test that
  # starts them, so their output goes to a log: a pipe held open by them
  # would keep CTest waiting.
  add_test(NAME wine_start
    COMMAND sh -c "exec >\"$2\" 2>&1; mkdir -p \"$WINEPREFIX\" && \"$0\" -p && \"$1\" wineboot --init"
            ${WINESERVER} ${wine} ${CMAKE_CURRENT_BINARY_DIR}/wine.log)
  add_test(NAME wine_stop COMMAND ${WINESERVER} -k)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
  set_tests_properties(dialogue_table PROPERTIES FIXTURES_REQUIRED wine)
  set_tests_properties(wine_start wine_stop dialogue_table PROPERTIES ENVIRONMENT "${wine_environment}")
endif()
