# The package's target where dpkg-buildpackage is not to be found: its
# build must fail, and say what to install, rather than make no .deb and
# end with status 0. The search skips the folders commands are installed
# in, so the configure is given the tools it needs by their paths.
# Called with -DSOURCE=... -DWORK=... -DGENERATOR=... -DMAKE_PROGRAM=...
# -DCXX=... -DGZIP=...
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}" -DBUILD_TESTING=OFF
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DGZIP=${GZIP}"
    "-DCMAKE_IGNORE_PATH=/usr/local/bin;/usr/bin;/bin;/usr/sbin;/sbin"
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without dpkg-buildpackage failed:\n${said}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}" --target deb
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(REMOVE_RECURSE "${WORK}")
if(status EQUAL 0)
  message(FATAL_ERROR "the package's target ends with status 0 where dpkg-buildpackage is not installed:\n${said}")
endif()
if(NOT said MATCHES "install dpkg-dev and debhelper")
  message(FATAL_ERROR "the package's target fails without saying what to install:\n${said}")
endif()
