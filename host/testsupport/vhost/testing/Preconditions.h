// What a test may ask of a battle, and what it may not: a kit call whose
// precondition does not hold (a report nothing armed, a timer that is not
// armed, a tag the stream never reaches) throws, so the test stops there and
// fails with the reason instead of going on with a wrong index.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vhost {
class Battle;
}

namespace vtest {

struct PreconditionFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailPrecondition(const std::string& what);

// Throws when a test would fire a report that the host makes on its own:
// a countdown timer or the script timer (the host reports them when they
// fall due), or a dialogue tag that no stream started in this battle
// carries (a started stream reports its tags as it plays).
void RefuseHostReport(vhost::Battle& b, int code, std::uint32_t a1);

} // namespace vtest
