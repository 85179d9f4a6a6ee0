// The in-game dialogue background: the host keeps its colour and maximum
// alpha, so a mission that changes them for a few lines can read them
// first and put them back after.
//   DialogueGetInGameBackgroundColor     writes the colour last set (at first
//                                        transparent black, the word 0)
//   DialogueGetInGameBackgroundMaxAlpha  the maximum alpha last set (at first 0)
// A test's answers for the getters still take precedence.
#include <cstdint>
#include <memory>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

struct DialogueBackground {
    std::uint32_t color = 0;
    float maxAlpha = 0.0f;
};

void Install(Battle& b)
{
    auto background = std::make_shared<DialogueBackground>();
    b.SetBehaviour("DialogueSetInGameBackgroundColor", [background](Call& c) {
        background->color = c.U(0);
        return Value();
    });
    b.SetBehaviour("DialogueGetInGameBackgroundColor", [background](Call& c) {
        c.SetOut(0, Value::C(background->color));
        return Value();
    });
    b.SetBehaviour("DialogueSetInGameBackgroundMaxAlpha", [background](Call& c) {
        background->maxAlpha = c.F(0);
        return Value();
    });
    b.SetBehaviour("DialogueGetInGameBackgroundMaxAlpha",
                   [background](Call&) { return Value::F(background->maxAlpha); });
}

BehaviourInstaller install(Install);

} // namespace

} // namespace vhost
