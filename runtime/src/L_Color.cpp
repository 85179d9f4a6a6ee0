#include "L_Color.h"

#include <cmath>

namespace {
// Clamp to 0..1, then the nearest integer to c * 255 with halves going to
// the even neighbour, computed in double precision.
unsigned int ToByte(float c)
{
    double v = c;
    if (!(v > 0.0))
        v = 0.0;
    if (v > 1.0)
        v = 1.0;
    return static_cast<unsigned int>(std::nearbyint(v * 255.0));
}
} // namespace

void L_Color::Set(float r, float g, float b, float a)
{
    m_Value = ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}
