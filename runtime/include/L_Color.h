// A packed 0xAARRGGBB colour: alpha in the top byte, blue in the lowest.
#pragma once

class L_Color {
public:
    // Transparent black (the word 0).
    constexpr L_Color() = default;
    constexpr L_Color(float r, float g, float b, float a) { Set(r, g, b, a); }
    // Opaque.
    constexpr L_Color(float r, float g, float b) { Set(r, g, b, 1.0f); }
    constexpr L_Color(const L_Color& other) = default;
    constexpr L_Color& operator=(const L_Color& other) = default;

    // Each component is clamped to 0..1 and becomes the nearest integer to
    // component × 255, computed in double precision, halves going to the
    // even neighbour (0.5 gives 128).
    constexpr void Set(float r, float g, float b, float a)
    {
        m_Value = ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
    }

    constexpr unsigned int GetWord() const { return m_Value; }

private:
    static constexpr unsigned int ToByte(float c)
    {
        double v = c;
        if (!(v > 0.0)) // below zero, or not a number
            v = 0.0;
        if (v > 1.0)
            v = 1.0;
        v *= 255.0;
        const auto whole = static_cast<unsigned int>(v); // v >= 0: the floor
        const double fraction = v - whole;
        if (fraction > 0.5 || (fraction == 0.5 && (whole & 1u) != 0))
            return whole + 1;
        return whole;
    }

    unsigned int m_Value = 0;
};
