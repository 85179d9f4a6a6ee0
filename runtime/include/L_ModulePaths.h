// The current directory and the running program's path, as UTF-16, built
// when the runtime is loaded.
#pragma once

#include "L_String.h"

constexpr unsigned int L_MAX_PATH = 260;

class L_ModulePaths {
public:
    L_ModulePaths();

    // The current directory without a trailing backslash.
    char16_t currentDirectory[L_MAX_PATH];
    // The full path of the running program (not of a plug-in), cut to fit.
    char16_t executablePath[L_MAX_PATH];
};

// Copies the current directory, less one trailing backslash, into size
// units (with L_StrCopy, whose result it gives). False when there is no
// destination, size is 0, or the directory cannot be read or does not fit
// in L_MAX_PATH units.
bool L_GetCurrentDirectory(char16_t* destination, unsigned int size);

extern L_ModulePaths g_ModulePaths;
extern L_FixedString<L_MAX_PATH> g_PathBuffer;
