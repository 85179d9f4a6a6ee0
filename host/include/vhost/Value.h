// One argument or result of a facade call as the replacement host records it.
#pragma once

#include <cstdint>
#include <string>

namespace vhost {

enum class Kind : std::uint8_t {
    None,   // no value (void result, missing argument)
    U32,    // unsigned int (IDs, numbers, user values)
    I32,    // int and the host enumerations
    F32,    // float
    Bool,
    Str,    // a name: index into the battle's interned strings
    Vec,    // an L_Vector
    Color,  // an L_Color word
    Node,   // a dialogue node: index into the battle's recorded nodes
};

struct Value {
    Kind kind = Kind::None;
    bool out = false; // an out-parameter: the value after the call
    union {
        std::uint32_t u;
        std::int32_t i;
        float f;
        bool b;
    };
    float v[3] = {0, 0, 0};

    Value() : u(0) {}
    static Value U(std::uint32_t x) { Value r; r.kind = Kind::U32; r.u = x; return r; }
    static Value I(std::int32_t x) { Value r; r.kind = Kind::I32; r.i = x; return r; }
    static Value F(float x) { Value r; r.kind = Kind::F32; r.f = x; return r; }
    static Value B(bool x) { Value r; r.kind = Kind::Bool; r.b = x; return r; }
    static Value V(float x, float y, float z) { Value r; r.kind = Kind::Vec; r.v[0] = x; r.v[1] = y; r.v[2] = z; return r; }
    static Value C(std::uint32_t word) { Value r; r.kind = Kind::Color; r.u = word; return r; }

    // The value as a 32-bit report or comparison value (floats truncate).
    std::uint32_t AsU32() const;
    double AsDouble() const;
};

} // namespace vhost
