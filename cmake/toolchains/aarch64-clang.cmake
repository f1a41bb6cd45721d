# Cross build for Linux on 64-bit ARM by Clang 19, as ARM64 is built on
# macOS, run under qemu-aarch64. Clang takes the C++ and C libraries of
# Debian's aarch64 cross compiler (g++-aarch64-linux-gnu) and its linker,
# aarch64-linux-gnu-ld; CMake takes LLVM 19's tools beside it, llvm-objdump-19
# and llvm-nm-19, to read the objects.
set(QUADRIXEL_CROSS_TRIPLE aarch64-linux-gnu)
set(QUADRIXEL_CROSS_PROCESSOR aarch64)
set(QUADRIXEL_CROSS_EMULATOR qemu-aarch64)
set(QUADRIXEL_CROSS_CLANG_VERSION 19)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
