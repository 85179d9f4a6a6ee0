// The replaced operator new of AllocationFaults.h.
#include <cstdlib>
#include <new>

#include "AllocationFaults.h"

namespace {
std::size_t g_FailAt = 0; // 0: no plan
std::size_t g_Seen = 0;
} // namespace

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
    if (g_FailAt != 0 && ++g_Seen == g_FailAt)
        throw std::bad_alloc();
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t n)
{
    return ::operator new(n);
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
