// The host's part of a saved game as plain data: what SaveSnapshot writes
// and ParseSnapshot reads, and what a load swaps with the battle's own (and
// back again when the mission's Load fails).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vhost/Battle.h"

namespace vhost {

struct Battle::HostState {
    double gameTime = 0;
    double systemTime = 0;
    std::uint32_t systemBaseMs = 0;
    std::uint32_t nextId = 0;
    std::uint64_t nextSeq = 0;
    std::unordered_map<std::string, std::uint32_t> ids;
    std::unordered_map<std::uint32_t, std::string> names;
    std::map<std::string, std::uint32_t> createdCount;
    std::unordered_map<std::string, bool> absent;
    std::unordered_map<std::uint32_t, bool> dead;
    std::vector<Registration> pending;
    std::vector<Scheduled> scheduled;
    // Behaviour state by key, as its extension saved it.
    std::vector<std::pair<std::string, std::string>> extensions;
    bool savingEnabled = true;
    // Reports fired during a call, not yet delivered (never saved).
    std::vector<Report> queued;
};

} // namespace vhost
