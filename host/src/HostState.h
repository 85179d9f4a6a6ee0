// The host's part of a saved game as plain data: what SaveSnapshot writes
// and ParseSnapshot reads, and what a load swaps with the battle's own (and
// back again when the mission's Load fails).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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
    // Behaviour state by key, as its extension saved it (parsed; emptied as
    // it is built).
    std::vector<std::pair<std::string, std::string>> extensions;
    // Built: for each of the battle's extensions that the state has, a copy
    // of it that loaded the saved state. A swap exchanges the two states;
    // the battle's extension object itself stays.
    struct BuiltExtension {
        BattleExtension* battles = nullptr;
        void (*exchange)(BattleExtension&, BattleExtension&) noexcept = nullptr;
        std::unique_ptr<BattleExtension> state;
    };
    std::vector<BuiltExtension> built;
    // Whether the state is the battle's now (swapped in), and `built` holds
    // what the battle had.
    bool swappedIn = false;
    bool savingEnabled = true;
    // Reports fired during a call, not yet delivered (never saved).
    std::vector<Report> queued;
};

} // namespace vhost
