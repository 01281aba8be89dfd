# Cross-builds Kovanor for 64-bit Windows with Debian's MinGW-w64 GCC (posix
# threads), whose long double keeps the 80 bits of the x87 unit. Executables
# are linked statically, so they need no DLL of the compiler beside them, and
# run under Wine when it is installed (the tests are run through it).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kovanor_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kovanor_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kovanor_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_kovanor_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_kovanor_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Programs of the build (the workbook generator, the tests) run through Wine,
# in a Wine prefix of the build's own and without Wine's debug messages.
# Debian installs the 64-bit loader outside PATH; other systems call it wine.
find_program(KOVANOR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KOVANOR_WINE)
  set(KOVANOR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix for running the built programs")
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${KOVANOR_WINEPREFIX} WINEDEBUG=-all ${KOVANOR_WINE})
endif()
