// How each arming method turns into a pending registration: the code it
// arms and where the report's three values come from.
#pragma once

#include <string>

namespace vhost {

struct TriggerSpec {
    const char* method;
    int code;
    // One character per report value a1, a2, a3: a digit is the arming
    // call's argument of that index, handed back unchanged (floats as whole
    // numbers); '-' is a value the report itself carries (or nobody reads).
    const char* slots;
};

// nullptr when the method arms nothing the host keeps (or is no arming method).
const TriggerSpec* FindTrigger(const std::string& method);
// Arming methods whose reports are host-own codes: recorded, nothing pending.
bool IsHostOwnArming(const std::string& method);

} // namespace vhost
