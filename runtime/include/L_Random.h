// The missions' random generator: the MT19937 Mersenne Twister, its 624
// state words filled by repeated multiplication by 69069 from a seed whose
// lowest bit is forced to 1. It is never saved; missions reseed it from a
// clock.
#pragma once

constexpr unsigned int L_RANDOM_DEFAULT_SEED = 12345;
constexpr unsigned int L_RANDOM_RELOAD_SEED = 4357;

class L_Random {
public:
    static constexpr int STATE_WORDS = 624;

    // Seeded with L_RANDOM_DEFAULT_SEED (the first draw regenerates).
    L_Random();
    void Seed(unsigned int seed);
    // Uniform over 32 bits.
    unsigned int Next();
    // 0 to n - 1; 0 without drawing when n is 0.
    unsigned int Next(unsigned int n);
    // a to b inclusive; a without drawing when a == b. (Given a > b, the
    // ends are taken the other way round.)
    int Range(int a, int b);
    // Between a and b, both ends included; always draws.
    float Range(float a, float b);
    // Regenerates the state and gives the first number of it.
    unsigned int Reload();

    // Numbers drawn since the last seeding.
    unsigned int GetDrawn() const { return m_Drawn; }

private:
    void Fill(unsigned int seed);

    unsigned int m_State[STATE_WORDS + 1]; // the last word is spare
    int m_Next;                            // index of the next word to temper
    int m_Left;                            // words left before regenerating
    unsigned int m_Drawn;
};
