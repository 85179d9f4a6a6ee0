// The host engine's wide-character string (UTF-16 code units).
#pragma once

class L_String {
public:
    L_String();
    explicit L_String(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~L_String();
    L_String(const L_String&) = delete;
    L_String& operator=(const L_String&) = delete;

    void AssignNarrow(const char* text);

    const char16_t* GetBuffer() const { return m_Buffer; }
    unsigned int GetLength() const { return m_Length; }
    unsigned int GetCapacity() const { return m_Capacity; }

protected:
    unsigned int m_Capacity = 0;
    char16_t* m_Buffer = nullptr;
    unsigned int m_Length = 0;
    bool m_OwnsBuffer = false;
    bool m_NarrowValid = false;
    char* m_Narrow = nullptr;
};
