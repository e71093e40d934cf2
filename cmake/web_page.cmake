# The page: the program's own module, the terminal and the WASI shim that
# npm installs at their locked versions, and the page's files, gathered
# into one folder of static files, web/ in the build tree. npm installs
# into the build tree too, so that the source tree stays as it is and two
# builds never share a node_modules.
find_program(TRAPEZOID_NODE node REQUIRED)
find_program(TRAPEZOID_NPM npm REQUIRED)
find_program(TRAPEZOID_WASM_OPT wasm-opt REQUIRED)

set(web_source ${PROJECT_SOURCE_DIR}/web)
set(web_folder ${PROJECT_BINARY_DIR}/web)
set(npm_folder ${PROJECT_BINARY_DIR}/npm)
set(npm_installed ${npm_folder}/npm-ci.stamp)
file(MAKE_DIRECTORY ${npm_folder})

# No package's install scripts run: none of the page's needs one. The
# tests' packages (a browser driver, an accessibility checker) come only
# with the tests.
set(npm_omit "")
if(NOT BUILD_TESTING)
  set(npm_omit --omit=dev)
endif()
add_custom_command(OUTPUT ${npm_installed}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/package.json ${web_source}/package-lock.json ${npm_folder}
  COMMAND ${TRAPEZOID_NPM} ci --ignore-scripts ${npm_omit} --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${npm_installed}
  WORKING_DIRECTORY ${npm_folder}
  DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
  COMMENT "Installing the page's npm packages"
  VERBATIM)

# For browsers without promise integration, the same program transformed by
# Asyncify, so that it can leave its blocking read of the keyboard and
# resume it later. wasm-opt's optimisations keep IEEE semantics, and the
# dialogue table runs against this module too.
set(asyncified ${PROJECT_BINARY_DIR}/trapezoid-asyncify.wasm)
add_custom_command(OUTPUT ${asyncified}
  COMMAND ${TRAPEZOID_WASM_OPT} $<TARGET_FILE:trapezoid> --asyncify
          --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read --strip-debug -O2 -o ${asyncified}
  DEPENDS trapezoid $<TARGET_FILE:trapezoid>
  COMMENT "Transforming the program with Asyncify"
  VERBATIM)

file(GLOB page_files CONFIGURE_DEPENDS ${web_source}/page/*)
add_custom_command(OUTPUT ${web_folder}/index.html
  COMMAND ${TRAPEZOID_NODE} ${web_source}/build.mjs $<TARGET_FILE:trapezoid> ${asyncified}
          ${web_folder} ${npm_folder}/node_modules
  DEPENDS ${npm_installed} ${web_source}/build.mjs ${page_files} trapezoid $<TARGET_FILE:trapezoid>
          ${asyncified} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Gathering the page into ${web_folder}"
  VERBATIM)
add_custom_target(web ALL DEPENDS ${web_folder}/index.html)
# The page's archive is the folder, whole; see packaging.cmake.
install(DIRECTORY ${web_folder}/ DESTINATION . COMPONENT page EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/NEWS.md DESTINATION . COMPONENT page EXCLUDE_FROM_ALL)

# The page in each browser, headless (WebKit on a virtual display); one
# that is not installed is reported skipped. The keyboard the worker reads
# from is tested under node, with the page's own copy of the WASI shim.
if(BUILD_TESTING)
  add_test(NAME page_keyboard_reads_no_more_than_asked
    COMMAND ${TRAPEZOID_NODE} ${web_source}/test/keyboard.test.mjs --site ${web_folder})
  set_tests_properties(page_keyboard_reads_no_more_than_asked PROPERTIES TIMEOUT 60)
  foreach(browser IN ITEMS chromium firefox)
    add_test(NAME page_in_${browser}
      COMMAND ${TRAPEZOID_NODE} ${web_source}/test/page.test.mjs --browser ${browser}
              --site ${web_folder} --shots ${PROJECT_BINARY_DIR}/web-shots
              --modules ${npm_folder}/node_modules)
    set_tests_properties(page_in_${browser} PROPERTIES
      SKIP_REGULAR_EXPRESSION "^skipped: " TIMEOUT 600 PROCESSORS 2)
  endforeach()
  # WebKit, whose page runs the Asyncify module by itself, through WebDriver
  # on an X server of the test's own.
  add_test(NAME page_in_webkit
    COMMAND ${TRAPEZOID_NODE} ${web_source}/test/webkit.test.mjs
            --site ${web_folder} --shots ${PROJECT_BINARY_DIR}/web-shots
            --modules ${npm_folder}/node_modules)
  set_tests_properties(page_in_webkit PROPERTIES
    SKIP_REGULAR_EXPRESSION "^skipped: " TIMEOUT 600 PROCESSORS 2)
endif()
