/*
 * A Mersenne Twister generator. Fill spreads the seed over the state by repeated multiplication by
 * 69069. Reload regenerates the whole block and returns the first tempered word, and Next hands
 * out the rest one by one until m_Left drops below zero. Next(n) and the two Range overloads map
 * draws onto intervals.
 */
#include "L_Random.h"

namespace {
constexpr int kN = L_Random::STATE_WORDS;
constexpr int kM = 397;
constexpr unsigned int kMatrixA = 0x9908B0DFu;
constexpr unsigned int kUpperMask = 0x80000000u;
constexpr unsigned int kLowerMask = 0x7FFFFFFFu;
constexpr unsigned int kSeedMultiplier = 69069u;

unsigned int Temper(unsigned int y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
} // namespace

L_Random::L_Random()
{
    Fill(L_RANDOM_DEFAULT_SEED);
}

void L_Random::Fill(unsigned int x)
{
    m_State[0] = x;
    for (int i = 1; i < kN; ++i)
        m_State[i] = m_State[i - 1] * kSeedMultiplier;
    // m_Left of 0 makes the first Next run Reload, so the filled state is never returned
    // untempered.
    m_State[kN] = 0;
    m_Next = 0;
    m_Left = 0;
    m_Drawn = 0;
}

void L_Random::Seed(unsigned int seed)
{
    // Forcing the seed odd means seeds that differ only in the lowest bit, such as 2 and 3, give
    // the same sequence.
    Fill(seed | 1u);
}

unsigned int L_Random::Reload()
{
    if (m_Left < -1)
        Seed(L_RANDOM_RELOAD_SEED);
    for (int k = 0; k < kN; ++k) {
        const unsigned int y = (m_State[k] & kUpperMask) | (m_State[(k + 1) % kN] & kLowerMask);
        m_State[k] = m_State[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
    }
    m_Left = kN - 1;
    m_Next = 1;
    return Temper(m_State[0]);
}

unsigned int L_Random::Next()
{
    ++m_Drawn;
    if (--m_Left < 0)
        return Reload();
    return Temper(m_State[m_Next++]);
}

unsigned int L_Random::Next(unsigned int n)
{
    if (n == 0)
        return 0;
    // A plain modulo, so n of 0 returns 0 without drawing a value.
    return Next() % n;
}

int L_Random::Range(int a, int b)
{
    if (a == b)
        return a;
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    // The span in unsigned arithmetic: b - a never overflows there. The
    // whole int range has 2^32 values, which is any 32-bit draw.
    const unsigned int span = static_cast<unsigned int>(b) - static_cast<unsigned int>(a);
    const unsigned int r = span == 0xFFFFFFFFu ? Next() : Next(span + 1u);
    return static_cast<int>(static_cast<unsigned int>(a) + r);
}

float L_Random::Range(float a, float b)
{
    const double r = Next();
    const double lo = a;
    const double hi = b;
    // Dividing by 2^32 - 1 maps draws onto 0..1 inclusive, so b itself can come out: a = 0, b = 10
    // and a draw of 0xFFFFFFFF give 10. With a > b the result still lies between them.
    return static_cast<float>(lo + r * (hi - lo) * (1.0 / 4294967295.0));
}
