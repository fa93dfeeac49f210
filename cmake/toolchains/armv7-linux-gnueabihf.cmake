# 32-bit ARM Linux (armv7-a, hard float, NEON: the processor of older and cheaper Android
# phones) with Debian's cross compiler (g++-arm-linux-gnueabihf). The programs run under
# qemu-user, which CTest calls itself, so no binfmt registration is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(VANTORIK_CROSS_TRIPLE arm-linux-gnueabihf)
set(VANTORIK_CROSS_QEMU qemu-arm)
# Android's armeabi-v7a: NEON is always there; Debian's default is VFPv3-D16 without it.
set(VANTORIK_CROSS_FLAGS "-march=armv7-a -mfpu=neon -mfloat-abi=hard")
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
