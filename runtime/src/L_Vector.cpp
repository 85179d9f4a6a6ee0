/*
 * Straight-line distance between two points from their x, y and z parts only.
 */
#include "L_Vector.h"

#include <cmath>

float L_Vector::Distance(const L_Vector& a, const L_Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
