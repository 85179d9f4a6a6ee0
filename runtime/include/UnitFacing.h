// Making units look at each other before a conversation. Missions call the
// pair, in this order, with the same unit and player.
#pragma once

class BattleScriptInterface;

// Turns the player's units within radius of the unit towards it.
void UnitFaceAllUnitsInRadiusOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int player, float radius);

// Turns the unit towards the player's nearest unit, unless there is none or
// it is the unit itself.
void UnitFaceNearestUnitOfPlayer(BattleScriptInterface* bsi, unsigned int unit, unsigned int player);
