// Windows only: a module's import slots pointed at a test's stand-ins, so
// that a test sees each call a module makes to the system (and the error
// mode it runs under) and can pass it on or fail it.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <cstring>

namespace vtest {

// The bits of one pointer type as another (a slot's integer, a function).
template <typename To, typename From>
To Convert(From from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Points every import slot of `module` for the function `name` at `to`
// (only those holding `from`, unless it is null); the count of slots
// changed. What a slot held is stored in `was`.
template <typename Fn>
int Redirect(HMODULE module, const char* name, Fn from, Fn to, Fn& was)
{
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int changed = 0;
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name != 0;
         ++dll) {
        if (dll->OriginalFirstThunk == 0)
            continue; // no names to find the slot by
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0 ||
                (from != nullptr && Convert<Fn>(slots->u1.Function) != from))
                continue;
            DWORD protect = 0;
            if (!::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protect))
                continue;
            was = Convert<Fn>(slots->u1.Function);
            slots->u1.Function = Convert<decltype(slots->u1.Function)>(to);
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protect, &protect);
            ++changed;
        }
    }
    return changed;
}

} // namespace vtest

#endif
