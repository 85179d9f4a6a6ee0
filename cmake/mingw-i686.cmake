# Cross build for i686 Windows with Debian's mingw-w64, win32 thread model:
# the 32-bit DLLs are what the game loads, and no Windows code of the
# project uses threads, so they need none of winpthreads (the posix model
# links it in statically, and with it imports the system lacks before
# Vista, GetTickCount64 among them). GCC 12's C++ library has no std::thread
# or std::mutex in this model; the runtime's lock on Windows is the
# system's critical section. Everything is linked with GCC's own runtime
# libraries (libgcc, libstdc++) statically, so that a DLL needs nothing
# beyond what Windows ships, the system C runtime and, for a plug-in,
# velquor_host.dll. scripts/check-windows-dlls.py checks what they import.
#
# A release build links stripped: no debug sections (GCC's static runtime
# libraries bring theirs even when our objects have none) and no symbol
# table, only the export table a DLL is used through.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VELQUOR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VELQUOR_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${VELQUOR_MINGW_TRIPLE}-g++-win32)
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
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_RELEASE_INIT -s)
  set(CMAKE_${kind}_LINKER_FLAGS_MINSIZEREL_INIT -s)
endforeach()
