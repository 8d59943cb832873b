# Cross-building Orlinde for Linux on another architecture with Debian's cross-compilers
# (crossbuild-essential-ARCH) and its multiarch libraries (libmpfr-dev:ARCH and libgmp-dev:ARCH),
# the programs running under qemu's user-mode emulation:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-cross.cmake \
#     -DORLINDE_CROSS_TRIPLET=aarch64-linux-gnu -DORLINDE_BUILD_GUI=OFF
#
# ORLINDE_CROSS_TRIPLET is the compiler's GNU triplet: aarch64-linux-gnu, arm-linux-gnueabihf,
# i686-linux-gnu or s390x-linux-gnu. ORLINDE_CROSS_SYSROOT, when set, is a folder into which the
# target's libc6, MPFR and GMP packages were unpacked, for a target whose multiarch packages cannot
# be installed beside this machine's (scripts/install-deps.sh --cross). scripts/build-cross.sh
# does all of this, and runs the tests.

# The try_compile projects of the configure step read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORLINDE_CROSS_TRIPLET ORLINDE_CROSS_SYSROOT)
if(NOT ORLINDE_CROSS_TRIPLET)
  message(FATAL_ERROR "Set ORLINDE_CROSS_TRIPLET to the cross-compiler's GNU triplet "
    "(aarch64-linux-gnu, arm-linux-gnueabihf, i686-linux-gnu or s390x-linux-gnu)")
endif()

# The processor, Debian's multiarch folder name for the target's libraries, and qemu's name for it.
if(ORLINDE_CROSS_TRIPLET STREQUAL "aarch64-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(ORLINDE_CROSS_MULTIARCH aarch64-linux-gnu)
  set(ORLINDE_CROSS_QEMU qemu-aarch64-static)
elseif(ORLINDE_CROSS_TRIPLET STREQUAL "arm-linux-gnueabihf")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(ORLINDE_CROSS_MULTIARCH arm-linux-gnueabihf)
  set(ORLINDE_CROSS_QEMU qemu-arm-static)
elseif(ORLINDE_CROSS_TRIPLET STREQUAL "i686-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR i686)
  set(ORLINDE_CROSS_MULTIARCH i386-linux-gnu)
  set(ORLINDE_CROSS_QEMU qemu-i386-static)
elseif(ORLINDE_CROSS_TRIPLET STREQUAL "s390x-linux-gnu")
  set(CMAKE_SYSTEM_PROCESSOR s390x)
  set(ORLINDE_CROSS_MULTIARCH s390x-linux-gnu)
  set(ORLINDE_CROSS_QEMU qemu-s390x-static)
else()
  message(FATAL_ERROR "ORLINDE_CROSS_TRIPLET: unknown triplet ${ORLINDE_CROSS_TRIPLET}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ORLINDE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ORLINDE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ORLINDE_CROSS_MULTIARCH})

# Libraries and headers come from the cross-compiler's tree (/usr/TRIPLET) and from the target's
# multiarch folders (/usr/lib/MULTIARCH, /usr/include/MULTIARCH, and /usr/include for what has no
# architecture), never from the build machine's /usr/lib/x86_64-linux-gnu; programs (the code
# generators of the build) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ORLINDE_CROSS_TRIPLET})
set(CMAKE_LIBRARY_PATH /usr/lib/${ORLINDE_CROSS_MULTIARCH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs and the tools run under qemu, named here so that nothing depends on binfmt
# registration.
find_program(ORLINDE_CROSS_QEMU_PATH ${ORLINDE_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORLINDE_CROSS_QEMU_PATH})

# MPFR and GMP from the unpacked packages: their headers (gmp.h is in the multiarch folder), their
# libraries, and at run time the target's C library from there too, which qemu reads in place of
# the machine's own files (-L).
if(ORLINDE_CROSS_SYSROOT)
  set(CMAKE_LIBRARY_PATH ${ORLINDE_CROSS_SYSROOT}/usr/lib/${ORLINDE_CROSS_MULTIARCH})
  set(CMAKE_INCLUDE_PATH ${ORLINDE_CROSS_SYSROOT}/usr/include)
  set(ORLINDE_CROSS_SYSROOT_FLAGS "-isystem ${ORLINDE_CROSS_SYSROOT}/usr/include/${ORLINDE_CROSS_MULTIARCH}")
  set(ORLINDE_CROSS_SYSROOT_LINK_FLAGS "-Wl,-rpath-link,${ORLINDE_CROSS_SYSROOT}/usr/lib/${ORLINDE_CROSS_MULTIARCH}")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORLINDE_CROSS_QEMU_PATH} -L ${ORLINDE_CROSS_SYSROOT})
endif()

# The C++ runtime is linked in; glibc stays shared, because its iconv (the code page 936 codec)
# loads its converters as shared objects, which a static program cannot do reliably. qemu finds
# glibc and those converters where Debian's multiarch libc6:ARCH puts them, without a sysroot.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc ${ORLINDE_CROSS_SYSROOT_LINK_FLAGS}")

# The x87 unit computes in extended precision and would round doubles twice; SSE2 computes in
# IEEE doubles, as every other architecture does. The engine's C file gets the same flags.
set(ORLINDE_CROSS_FLAGS "${ORLINDE_CROSS_SYSROOT_FLAGS}")
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  string(APPEND ORLINDE_CROSS_FLAGS " -msse2 -mfpmath=sse")
endif()
set(CMAKE_C_FLAGS_INIT "${ORLINDE_CROSS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ORLINDE_CROSS_FLAGS}")
