// The in-game dialogue background: the host keeps its colour and maximum
// alpha, so a mission that changes them for a few lines can read them
// first and put them back after.
//   DialogueGetInGameBackgroundColor     writes the colour last set (at first
//                                        transparent black, the word 0)
//   DialogueGetInGameBackgroundMaxAlpha  the maximum alpha last set (at first 0)
// Both are battle state, kept in an extension so a saved game carries them.
// A test's answers for the getters still take precedence.
#include <cstdint>
#include <cstring>

#include "vhost/Behaviours.h"
#include "vhost/StateText.h"

namespace vhost {

namespace {

struct DialogueBackground : BattleExtension {
    std::uint32_t color = 0;
    float maxAlpha = 0.0f;

    // "colour alpha-bits": the alpha as its bit pattern, so it comes back exactly.
    std::string Save() const override
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &maxAlpha, sizeof bits);
        StateTextWriter out;
        return out.Put(color, bits).Take();
    }

    bool Load(const std::string& text) override
    {
        StateTextReader in(text);
        std::uint32_t c = 0, bits = 0;
        if (!in.Get(c, bits) || !in.AtEnd())
            return false;
        color = c;
        std::memcpy(&maxAlpha, &bits, sizeof bits);
        return true;
    }
};

DialogueBackground& StateOf(Battle& b)
{
    return b.Extension<DialogueBackground>("dialogue-background");
}

} // namespace

void InstallDialogueBackgroundBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    StateOf(b); // made now, so a saved game's state has somewhere to go
    set.Add("DialogueSetInGameBackgroundColor", [&b](Call& c) {
        StateOf(b).color = c.U(0);
        return Value();
    });
    set.Add("DialogueGetInGameBackgroundColor", [&b](Call& c) {
        c.SetOut(0, Value::C(StateOf(b).color));
        return Value();
    });
    set.Add("DialogueSetInGameBackgroundMaxAlpha", [&b](Call& c) {
        StateOf(b).maxAlpha = c.F(0);
        return Value();
    });
    set.Add("DialogueGetInGameBackgroundMaxAlpha", [&b](Call&) { return Value::F(StateOf(b).maxAlpha); });
}

} // namespace vhost
