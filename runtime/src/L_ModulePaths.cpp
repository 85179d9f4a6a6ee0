/*
 * Reads the process's current directory into a caller buffer, dropping one trailing backslash, and
 * builds a global at load time that holds that directory and the module file name the platform
 * reports.
 */
#include "L_ModulePaths.h"

#include "Platform.h"

bool L_GetCurrentDirectory(char16_t* destination, unsigned int size)
{
    if (destination == nullptr || size == 0)
        return false;
    char16_t directory[L_MAX_PATH];
    const std::uint32_t n = platform::GetCurrentDirectory(directory, L_MAX_PATH);
    // A length of L_MAX_PATH or more means the directory did not fit, and that counts as failure.
    if (n == 0 || n >= L_MAX_PATH)
        return false;
    L_FixedString<L_MAX_PATH> text;
    text.Assign(directory);
    text.RemoveTrailingBackslash();
    return L_StrCopy(text.GetBuffer(), destination, size);
}

L_ModulePaths::L_ModulePaths()
{
    currentDirectory[0] = 0;
    L_GetCurrentDirectory(currentDirectory, L_MAX_PATH);
    platform::GetModuleFileName(executablePath, L_MAX_PATH);
}

// Built at load, in this order; nothing reads them.
L_FixedString<L_MAX_PATH> g_PathBuffer;
L_ModulePaths g_ModulePaths;
