// Vanguard_Op_2: the mission's state block in a saved game (version 4,
// 438 bytes). Load reads blocks of versions 1 to 4 and gives the fields
// that later versions added their defaults.
#include <type_traits>

#include "State.h"
#include "StateFields.h"

namespace {

constexpr unsigned int OLDEST_VERSION = 1;

// The stored unit IDs the host may rewrite before they are written, in
// this order; other objects, traps and sounds are not validated.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    unsigned int* const single[] = {&champion, &ironGolem, &mummy, &ancientSpirit, &crazyWizard, &doorDemon};
    for (unsigned int* id : single)
        bsi->ValidateID(*id);
    for (unsigned int& id : revenants)
        bsi->ValidateID(id);
    for (unsigned int& id : statueGuards)
        bsi->ValidateID(id);
    for (unsigned int& id : sunroofVampires)
        bsi->ValidateID(id);
    for (unsigned int& id : ambushVampires)
        bsi->ValidateID(id);
    unsigned int* const middle[] = {&graveKeeper, &guide, &spiritGuardian, &column2, &column1, &valeSpeaker};
    for (unsigned int* id : middle)
        bsi->ValidateID(*id);
    for (unsigned int& id : risenUndead)
        bsi->ValidateID(id);
    unsigned int* const last[] = {&templeWarrior, &summonedDevil, &tablet, &secretLibraryDoor};
    for (unsigned int* id : last)
        bsi->ValidateID(*id);
}

// The block after the version word, in order: one list for Save and Load.
// `afterSoundLevels` runs once the first five fields are through.
template <class Block, class Hook>
void Fields(Block& b, Hook afterSoundLevels)
{
    b.Word(objectivesPopPending);
    b.Float(soundLevel1).Float(soundLevel2).Float(soundLevel3).Float(soundLevel4);
    afterSoundLevels();
    b.Word(champion).Flag(objective11Enabled).Word(difficulty).Flag(event145Seen);
    b.Word(ironGolem).Words(golemPads).Flag(techniqueHintGiven).Flag(techniqueUsed);
    b.Word(pillar).Word(mummy).Flag(pillarToppled).Word(sarcophagus).Word(potionAnalyzer);
    b.Word(ancientSpirit).Word(spiritItemLost).Flag(spiritGreeted);
    b.Word(crazyWizard).Word(demonDoor).Word(doorDemon).Word(portcullisSwitch).Word(portcullisDoor);
    b.Word(secretLibrary).Word(libraryPlaceOfPower);
    b.Flag(demonSlain).Flag(wizardItemGained).Flag(wizardQuestTaken);
    b.Words(revenants).Words(braziers).Word(spiritRiteStep).Word(revenantsSlain);
    b.Word(chimeStatue).Word(chimeSound).Word(ambientSound);
    b.Words(statues).Words(statueGuards).Flag(statue1Broken).Flag(statue2Broken);
    b.Word(vampiresSlain).Word(ambushSpawned).Word(spareWord1);
    b.Words(sunroofObjects).Words(sunroofVampires).Words(ambushVampires);
    b.Word(townGrid).Word(iceTrap).Word(graveKeeper).Word(guideWalkStarted).Word(portcullisGate).Word(guide);
    b.Flag(graveQuestGiven).Word(spiritGuardian).Word(column1).Word(column2);
    b.Words(forgePieces).Word(forgePiecesUsed).Flag(forgeHintGiven).Flag(forgeDone);
    b.Word(riteSound).Word(sceneSound1).Word(sceneSound2).Word(sceneSound3).Words(sceneSounds);
    b.Word(spareWord3).Word(valeSpeaker).Words(guardRespawns).Flag(statue3Broken).Flag(statue4Broken);
    b.Word(drumOfWar).Flag(guardianGreeted).Flag(graveKeeperSlain).Word(templeWarrior).Words(risenUndead);
    b.Word(guardsSlain).Word(analyzerUses).Word(summonedDevil).Flag(devilSlain).Word(tablet);
    b.Since(2).Flag(golemAwakened, false);
    b.Since(3).Word(secretLibraryDoor, NONE_ID).Flag(guardianWounded, false).Flag(devilSceneDone, false);
    // Older blocks lack the reward of a draw that may still wait for its
    // hand-over: a fresh draw from the analyzer's table stands in for it.
    b.Since(4, [&] { b.Word(analyzerReward); }, [&] { analyzerReward = AnalyzerItem(g_Random.Range(0, 4)); });
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    ValidateStoredIDs(bsi);
    StateFieldWriter block(file, StateVersion);
    Fields(block, [] {});
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_2);
    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    // The generator is reseeded once the first five fields are read, so
    // that draws after a load differ from those of the game that was saved.
    Fields(block, [&] {
        if (block.Ok())
            g_Random.Seed(bsi->GetSystemTime());
    });
    if (!block.Ok())
        return false;

    g_BattleEnded = false; // a saved battle is one still being fought
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    if (!forgeDone)
        bsi->EnableBuildingType(13, false);
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
