# 64-bit ARM Linux (the processor of current Android phones and tablets) with Debian's cross
# compiler (g++-aarch64-linux-gnu). The programs run under qemu-user, which CTest calls itself,
# so no binfmt registration is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VANTORIK_CROSS_TRIPLE aarch64-linux-gnu)
set(VANTORIK_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
