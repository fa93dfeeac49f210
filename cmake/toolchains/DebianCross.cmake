# What both ARM toolchain files share: Debian's cross compiler for VANTORIK_CROSS_TRIPLE, its
# libraries under /usr/<triple>, and qemu-user with that folder as the program's root for
# everything CTest runs (gtest_discover_tests and add_test on a program honour the emulator).
set(VANTORIK_CROSS_ROOT /usr/${VANTORIK_CROSS_TRIPLE})
set(CMAKE_C_COMPILER ${VANTORIK_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VANTORIK_CROSS_TRIPLE}-g++)
if(VANTORIK_CROSS_FLAGS)
  set(CMAKE_C_FLAGS_INIT "${VANTORIK_CROSS_FLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${VANTORIK_CROSS_FLAGS}")
endif()

set(CMAKE_FIND_ROOT_PATH ${VANTORIK_CROSS_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would hand out the build machine's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${VANTORIK_CROSS_ROOT}/lib/pkgconfig)

set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTORIK_CROSS_QEMU} -L ${VANTORIK_CROSS_ROOT})
