// A packed 0xAARRGGBB colour.
#pragma once

class L_Color {
public:
    L_Color() = default;
    L_Color(float r, float g, float b, float a) { Set(r, g, b, a); }
    L_Color(float r, float g, float b) { Set(r, g, b, 1.0f); }
    L_Color(const L_Color& other) = default;
    L_Color& operator=(const L_Color& other) = default;
    void Set(float r, float g, float b, float a);
    unsigned int GetWord() const { return m_Value; }

private:
    unsigned int m_Value = 0;
};
