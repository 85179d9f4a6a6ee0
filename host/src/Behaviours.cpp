#include "vhost/Behaviours.h"

#include <vector>

namespace vhost {

namespace {
std::vector<void (*)(Battle&)>& Installers()
{
    static std::vector<void (*)(Battle&)> list;
    return list;
}
} // namespace

BehaviourInstaller::BehaviourInstaller(void (*install)(Battle&))
{
    Installers().push_back(install);
}

void InstallRegisteredBehaviours(Battle& battle)
{
    for (auto* install : Installers())
        install(battle);
}

} // namespace vhost
