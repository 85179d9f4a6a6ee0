// What opening a plug-in does alike on both systems (Plugin.cpp defines it;
// PluginWindows.cpp uses it too).
#pragma once

#include "vhost/Plugin.h"

#include <string>

namespace vhost {

// Fills the plug-in's six entry points through its Symbol lookup; false,
// with the reason in error, when one is missing.
bool ResolveEntryPoints(Plugin& plugin, std::string* error);

} // namespace vhost
