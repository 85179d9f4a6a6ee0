# Cross build for i686 Windows with Debian's mingw-w64, posix thread model
# (with it GCC 12's C++ library is whole: its win32 model has no std::thread
# or std::mutex, which code shared with Linux may use). Everything is linked
# with GCC's own runtime libraries (libgcc, libstdc++, winpthread)
# statically, so that a program or DLL needs nothing beyond what Windows
# ships, the system C runtime and, for a plug-in, velquor_host.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VELQUOR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VELQUOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELQUOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELQUOR_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${VELQUOR_MINGW_TRIPLE}-objdump)
set(CMAKE_FIND_ROOT_PATH /usr/${VELQUOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
