# GoogleTest built from Debian's sources (package googletest, /usr/src/googletest) with the
# compiler of this build: a cross build finds no GoogleTest library for its processor.
set(VANTORIK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
if(NOT EXISTS ${VANTORIK_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest for this processor and no sources in ${VANTORIK_GOOGLETEST_SOURCE} (googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VANTORIK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own lists name the targets GTest::gtest and GTest::gtest_main, as the installed package does.
