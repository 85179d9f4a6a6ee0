// The definitions of every facade method, expanded from the method table:
// each captures its arguments and hands the call to the battle behind the
// facade, which records it and answers.
#include <string>
#include <unordered_map>
#include <vector>

#include "ArgPack.h"
#include "vhost/Battle.h"

namespace vhost {

namespace {
// Built from the same method list as the definitions below. __LINE__ inside a macro gives the line
// of the entry in facade_methods.inc, so each method's id here equals the id its definition passes
// to Invoke.
struct Table {
    std::vector<MethodInfo> byId; // indexed by id; unused slots have id -1
    // Overloads share a name, so a name maps to every id it was given, in list order.
    std::unordered_map<std::string, std::vector<int>> byName;
    Table()
    {
#define BSI(R, N, P, A) Add(__LINE__, #N, #P, #R);
#define BSI_CONST(R, N, P, A) Add(__LINE__, #N, #P, #R);
#include "facade_methods.inc"
#undef BSI
#undef BSI_CONST
    }
    void Add(int id, const char* name, const char* params, const char* result)
    {
        if (byId.size() <= static_cast<std::size_t>(id))
            byId.resize(static_cast<std::size_t>(id) + 1);
        MethodInfo m{id, name, params, result};
        const std::string n = name;
        // These flags come from the spelling alone: a name beginning with "Register", any name
        // containing "Create", and a result written exactly "unsigned int".
        m.arms = n.rfind("Register", 0) == 0;
        m.creates = n.find("Create") != std::string::npos;
        m.returnsU32 = std::string(result) == "unsigned int";
        byId[static_cast<std::size_t>(id)] = m;
        byName[name].push_back(id);
    }
};
const Table& GetTable()
{
    // Built once, on first use, and shared by every caller.
    static const Table table;
    return table;
}
} // namespace

const MethodInfo* FindMethod(int id)
{
    const auto& t = GetTable().byId;
    // Null for a negative id, an id beyond the table, or a slot no entry filled.
    if (id < 0 || static_cast<std::size_t>(id) >= t.size() || t[static_cast<std::size_t>(id)].id < 0)
        return nullptr;
    return &t[static_cast<std::size_t>(id)];
}

std::vector<int> MethodIds(const std::string& name)
{
    const auto& t = GetTable().byName;
    auto it = t.find(name);
    return it == t.end() ? std::vector<int>{} : it->second;
}

template <class R>
static R Invoke(const BattleScriptInterface* bsi, int method, ArgPack&& args)
{
    Value result = Battle::From(bsi).OnCall(method, args);
    return FromValue<R>(result);
}

} // namespace vhost

#define BSI(R, N, P, A) \
    R BattleScriptInterface::N P { return vhost::Invoke<R>(this, __LINE__, vhost::Pack<void P>::Make A); }
#define BSI_CONST(R, N, P, A) \
    R BattleScriptInterface::N P const { return vhost::Invoke<R>(this, __LINE__, vhost::Pack<void P>::Make A); }
#include "facade_methods.inc"
#undef BSI
#undef BSI_CONST
