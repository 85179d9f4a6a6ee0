// A position in world units, and the terrain layer it lies on.
#pragma once

enum L_TERRAIN_LAYER : int {
    L_TERRAIN_LAYER_ABOVE_GROUND = 0,
    L_TERRAIN_LAYER_BELOW_GROUND = 1,
};

class alignas(16) L_Vector {
public:
    L_Vector() = default;
    L_Vector(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static float Distance(const L_Vector& a, const L_Vector& b);

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    unsigned int pad = 0; // carries nothing; kept zero so saves are repeatable
};
