# Cross-compiles for 64-bit ARM Linux with Debian's aarch64 toolchain
# (g++-aarch64-linux-gnu) against the arm64 builds of the libraries, installed
# side by side with the host's through multiarch (scripts/install-deps.sh --arm64).
# Programs built here run on this machine under qemu-user: the build's own
# tools (sounds, sprite atlas), the test discovery and the tests themselves.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Multiarch keeps arm64 libraries in /usr/lib/aarch64-linux-gnu under the same
# root as the host's: search there for libraries and packages, and on the host
# for programs (rsvg-convert, pkg-config).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must see the arm64 .pc files only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The programs run against the arm64 C library that multiarch puts in /lib
# (libc6:arm64, a dependency of the arm64 libraries), so qemu needs no -L prefix.
# With -L /usr/aarch64-linux-gnu the cross toolchain's own loader would be
# paired with that other build of the C library, and starting a thread hangs.
find_program(BUSLINE_QEMU_AARCH64 qemu-aarch64)
if(BUSLINE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BUSLINE_QEMU_AARCH64}")
endif()
