// A position in world units, and the terrain layer it lies on.
#pragma once

enum L_TERRAIN_LAYER : int {
    L_TERRAIN_LAYER_ABOVE_GROUND = 0,
    L_TERRAIN_LAYER_BELOW_GROUND = 1,
};

// Three floats, aligned to 16 bytes: the object is four words, and a saved
// position is all 16 bytes of it. The fourth word carries nothing and is
// kept zero, so the same position always saves the same bytes.
class alignas(16) L_Vector {
public:
    L_Vector() = default;
    L_Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // The straight-line distance between two positions.
    static float Distance(const L_Vector& a, const L_Vector& b);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    unsigned int pad = 0;
};

static_assert(sizeof(L_Vector) == 16 && alignof(L_Vector) == 16);
