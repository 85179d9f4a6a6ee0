// The host's facade as a plug-in sees it. The host owns the object; a
// plug-in only ever receives a pointer to it. The data members are the ones
// the plug-ins touch (the entry-point fields in the host's order and the
// underworld flag) plus storage owned by the host. Every host method is
// declared once, in facade_methods.inc, which both this class and the
// replacement host expand.
#pragma once

#include "BSEvent.h"

class L_String;
class L_File;
class L_Color;
class L_Vector;
class DialogueStreamNodeParams;
enum L_TERRAIN_LAYER : int;

#ifdef _WIN32
// A DLL's exports are listed at its link (cmake/plugin.def).
#define BSI_EXPORT
#else
#define BSI_EXPORT __attribute__((visibility("default")))
#endif

class BSI_EXPORT BattleScriptInterface {
public:
    using SetupFunc = void (*)(BattleScriptInterface*);
    using EventFunc = void (*)(BattleScriptInterface*, BSEvent, unsigned int, unsigned int, unsigned int);
    using SkipFunc = void (*)(BattleScriptInterface*);
    using AbortFunc = void (*)(BattleScriptInterface*);
    using SaveFunc = bool (*)(const BattleScriptInterface*, L_File&);
    using LoadFunc = bool (*)(BattleScriptInterface*, L_File&);

    static const unsigned int BATTLESCRIPTINTERFACE_MAX_SCRIPTGLOBAL_COUNT;
    static const unsigned int MAX_CINEMATIC_PLAYERS;

    // Members every plug-in carries and exports itself.
    SetupFunc GetSetupFunc();
    EventFunc GetEventFunc();
    SkipFunc GetSkipFunc();
    AbortFunc GetAbortFunc();
    SaveFunc GetSaveFunc();
    LoadFunc GetLoadFunc();
    bool IsGamePlayerSet(unsigned int mask, unsigned int player);
    void SetHasLocalPlayerBeenIntoUnderworld(bool been);
    bool HasLocalPlayerBeenIntoUnderworld();
    BattleScriptInterface& operator=(const BattleScriptInterface& other);

    // Host methods.
#define BSI(R, N, P, A) R N P;
#define BSI_CONST(R, N, P, A) R N P const;
#include "facade_methods.inc"
#undef BSI
#undef BSI_CONST

    // Fields, in the host's order.
    unsigned int m_HostWord;
    SetupFunc m_Setup;
    EventFunc m_Event;
    SkipFunc m_Skip;
    AbortFunc m_Abort;
    SaveFunc m_Save;
    LoadFunc m_Load;
    void* m_Host;          // the replacement host's battle behind this facade
    unsigned int m_HostState[4];
    bool m_HasLocalPlayerBeenIntoUnderworld;
    unsigned char m_HostTail[27];
};

// The six entry points every plug-in exports.
extern "C" {
BSI_EXPORT void Setup(BattleScriptInterface* bsi);
BSI_EXPORT void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3);
BSI_EXPORT void Skip(BattleScriptInterface* bsi);
BSI_EXPORT void Abort(BattleScriptInterface* bsi);
BSI_EXPORT bool Save(const BattleScriptInterface* bsi, L_File& file);
BSI_EXPORT bool Load(BattleScriptInterface* bsi, L_File& file);
}
