// Running out of memory on purpose: host_tests replaces operator new, which
// the host library and the plug-ins it opens call too, with one that can be
// told to fail a given allocation. On Windows the host DLL and the plug-ins
// keep their own operator new, so no plan reaches them (Available()).
// Allocations made while a library is opened or closed are left alone (see
// allocation_faults.cpp).
#pragma once

#include <cstddef>

namespace vtest {

struct AllocationFaults {
    // From now on the n-th allocation throws std::bad_alloc, and only that
    // one; 0 ends the plan.
    static void FailAt(std::size_t n);
    // Allocations made since the plan began.
    static std::size_t Seen();
    static bool Available();
};

// A plan for the length of a scope.
struct FailingAllocation {
    explicit FailingAllocation(std::size_t n) { AllocationFaults::FailAt(n); }
    ~FailingAllocation() { AllocationFaults::FailAt(0); }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

} // namespace vtest
