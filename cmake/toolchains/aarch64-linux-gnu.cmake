# Cross build for 64-bit ARM Linux with Debian's cross compiler and its
# multiarch arm64 libraries (dpkg --add-architecture arm64; the :arm64 -dev
# packages install next to the desktop's). tools/arm64-check.sh installs all of
# it and shows the whole build; docs/arm64.md explains it.
#
#   cmake -S . -B build/arm64 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#     -DSW_HOST_TOOLS=$PWD/build/release/SwHostTools.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# GCC contracts a*b+c into one fused multiply-add on arm64 and never on x86-64
# without FMA flags. Everything built with this file (the game and a Box2D
# built for it) rounds every step, as the desktop does.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")

# The cross compiler's own libc lives under /usr/aarch64-linux-gnu; Debian's
# multiarch packages put headers in /usr/include and libraries, CMake package
# files and .pc files in /usr/lib/aarch64-linux-gnu, which CMake searches by
# the compiler's library architecture below the root "/". Libraries, headers
# and packages are looked for only there; programs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The desktop's JDK would otherwise answer for jni.h; its JVM could not load
# an arm64 library anyway.
set(CMAKE_DISABLE_FIND_PACKAGE_JNI ON)

# pkg-config reads the arm64 .pc files and never the desktop's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Target programs (test discovery at build time, ctest) run under qemu-user
# with the multiarch loader, /lib/ld-linux-aarch64.so.1 of libc6:arm64. Not
# with -L /usr/aarch64-linux-gnu: the cross compiler's own libc there is an
# older point release than the libc6:arm64 the arm64 libraries bring, and its
# loader with that libc hangs in the loader as soon as the game starts.
find_program(SW_QEMU_AARCH64 qemu-aarch64-static)
if(SW_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SW_QEMU_AARCH64} -L /)
endif()
