// The replaced operator new of AllocationFaults.h.
#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <new>

#include "AllocationFaults.h"

namespace {
std::size_t g_FailAt = 0; // 0: no plan
std::size_t g_Seen = 0;
int g_Opening = 0; // inside dlopen or dlclose
} // namespace

#ifndef _WIN32
// What a library allocates while it is opened or closed (its static
// initialisers and destructors) is neither failed nor counted: an exception
// cannot leave what the dynamic loader runs, and would end the process.
extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    ++g_Opening;
    void* handle = next(file, mode);
    --g_Opening;
    return handle;
}

extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    ++g_Opening;
    const int closed = next(handle);
    --g_Opening;
    return closed;
}
#endif

namespace vtest {

void AllocationFaults::FailAt(std::size_t n)
{
    g_FailAt = n;
    g_Seen = 0;
}

std::size_t AllocationFaults::Seen()
{
    return g_Seen;
}

bool AllocationFaults::Available()
{
#ifdef _WIN32
    return false;
#else
    return true;
#endif
}

} // namespace vtest

void* operator new(std::size_t n)
{
    if (g_FailAt != 0 && g_Opening == 0 && ++g_Seen == g_FailAt)
        throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t n)
{
    return ::operator new(n);
}

// The forms that answer nullptr rather than throw: a library (a sanitizer's)
// may give them an allocator of its own, which the deletes below must not
// see.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    return ::operator new(n, std::nothrow);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
