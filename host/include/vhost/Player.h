// Plays a mission headless: loads the plug-in, calls Setup, then acts as
// the player, either on its own or following a walkthrough script.
//
// On its own the simulated player repeats: let the next second of game
// time pass (timers report in due order); then report the oldest pending
// registration that a player's action can satisfy, with the values it was
// armed with (values the report itself carries are 0). It never reports a
// deselection (code 6) nor the death of all of player 0's forces (codes 28,
// 29, 30 and 141 for player 0). With nothing but timers pending it waits
// for the next timer; with nothing pending at all it stops.
//
// A walkthrough script has one command a line ('#' at the start of a line
// or after white space starts a comment):
//   CODE [A1 [A2 [A3]]]   report a registration the mission armed; CODE is a
//                         number or a BSE_ name, values are numbers, -1, map
//                         names (in double quotes when they hold spaces:
//                         "Ranger 1"), or the names of things the mission
//                         created as the journal shows them (Unit#3); '*' or
//                         an omitted value is the armed one
//   wait SECONDS          let game time pass
//   answer METHOD [ARG...] = VALUE
//                         from now on METHOD answers VALUE (to calls whose
//                         first arguments are ARG...)
//   skip                  the player skips a cinematic
//   save                  save the game (refused as a bad line where the mission
//                         has switched saving off)
//   load                  resume the last save in a freshly loaded plug-in
//   difficulties LEVEL... the difficulties (easy, normal, hard) the walkthrough
//                         is written for, where it is followed line by line
//                         to its end; at the others the battle goes another
//                         way (it ends early, or a line reports what was not
//                         armed). Does nothing; without it, all three.
// After the last line, timers keep running until the mission ends or the
// time bound is reached.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "vhost/Battle.h"

namespace vhost {

struct PlayOptions {
    std::string mission;             // a mission name or a plug-in path
    std::optional<unsigned> difficulty; // GetDifficultyLevel's answer
    std::string script;              // walkthrough file, "" for the simulated player
    double maxTime = 7200;           // game seconds; nothing is delivered past it
    bool quiet = false;              // no journal lines
    // Save and resume after every script line where the mission lets the game
    // be saved; a mission that switches saving off in Setup is refused (2).
    bool reloadEachStep = false;
    // Called after every script line that leaves the battle running (after
    // the reload of reloadEachStep); false stops the play as failed.
    std::function<bool(Battle&, const std::string& line)> afterEachLine;
};

// Runs a walkthrough script's lines on a battle, one at a time: what
// mission-host follows and what tests use to reach a point of the story.
class ScriptRunner {
public:
    enum Status {
        Done,   // the line ran (blank lines and comments do nothing)
        Bad,    // the line is not understood, or reports what nothing armed
        Failed, // a save or a load failed
    };
    // Saves go to `savePath`; notes ("-- saved") go to `notes` when given.
    ScriptRunner(Battle& battle, std::string savePath, std::ostream* notes = nullptr);
    Status Run(const std::string& line, std::string* why);
    bool Save(std::string* why);
    bool Load(std::string* why);
    bool Saved() const { return m_Saved; }

private:
    Battle& m_Battle;
    std::string m_SavePath;
    std::ostream* m_Notes;
    bool m_Saved = false;
};

// 0 when the mission is won, 1 when lost or not finished, 2 on bad input.
int Play(const PlayOptions& options, std::ostream& out, std::ostream& err);
// The file Play's saves go to: one of the temporary folder, named after the
// process (a save writes PATH.part first). Play removes it when it ends.
std::string PlaySavePath();

// The difficulties a walkthrough's `difficulties` line names; nullopt for
// any other line, or one that names none or something else.
std::optional<std::vector<unsigned>> WalkthroughDifficulties(const std::string& line);

// Parses a report code: a number or a BSE_ name.
std::optional<int> ParseCode(const std::string& text);
const char* CodeName(int code);

} // namespace vhost
