// mission-host: plays a mission headless against the replacement host.
#include <cstring>
#include <iostream>
#include <string>

#include "vhost/Player.h"

namespace {
const char kUsage[] =
    "usage: mission-host play MISSION [--difficulty easy|normal|hard] [--script FILE] [--max-time SECONDS]\n"
    "                        [--reload-each-step] [--quiet]\n"
    "\n"
    "  MISSION        a mission name (Primer_Op_1 ... Marshborn_Op_7) or a path to a plug-in\n"
    "  --difficulty   the difficulty the mission reads (default: normal)\n"
    "  --script FILE  follow a walkthrough, one report or command a line:\n"
    "                   CODE [A1 [A2 [A3]]]  report something the mission armed (CODE: number or BSE_ name;\n"
    "                                        values: numbers, -1 or map names; omitted: the armed values)\n"
    "                   wait SECONDS         let game time pass\n"
    "                   answer METHOD [ARG...] = VALUE\n"
    "                   skip\n"
    "                   save / load          save (a bad line where the mission has saving off); resume\n"
    "                                        the last save in a fresh plug-in\n"
    "                 without a script, a simulated player reports what the mission armed, oldest first\n"
    "  --max-time S   stop after S seconds of game time (default 7200); no report is delivered past it,\n"
    "                 even within one script line\n"
    "  --reload-each-step  save and resume in a fresh plug-in after every script line; lines after which\n"
    "                 the mission has saving switched off (EnableSaveLoad(false)) are not reloaded, and a\n"
    "                 mission that switches saving off in Setup is refused (exit status 2)\n"
    "  --quiet        print only the outcome\n"
    "\n"
    "Prints every facade call as it happens and ends with the outcome. Exit status: 0 won, 1 lost or not\n"
    "finished, 2 bad input (a script's save where the mission has saving off, or --reload-each-step on a\n"
    "mission that switches saving off, included). Missions are looked up in $VELQUOR_PLUGIN_DIR, else the\n"
    "build's plug-in directory.\n";
}

int main(int argc, char** argv)
{
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
        std::cout << kUsage;
        return 0;
    }
    if (argc < 3 || std::strcmp(argv[1], "play") != 0) {
        std::cerr << kUsage;
        return 2;
    }
    vhost::PlayOptions options;
    options.mission = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "mission-host: " << a << " needs " << what << "\n";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--difficulty") {
            const char* v = value("easy, normal or hard");
            if (!v)
                return 2;
            std::string d = v;
            if (d == "easy")
                options.difficulty = 1;
            else if (d == "normal")
                options.difficulty = 0;
            else if (d == "hard")
                options.difficulty = 2;
            else {
                std::cerr << "mission-host: unknown difficulty " << d << " (easy, normal or hard)\n";
                return 2;
            }
        } else if (a == "--script") {
            const char* v = value("a file");
            if (!v)
                return 2;
            options.script = v;
        } else if (a == "--max-time") {
            const char* v = value("a number of seconds");
            if (!v)
                return 2;
            char* end = nullptr;
            options.maxTime = std::strtod(v, &end);
            if (*end || !(options.maxTime > 0)) {
                std::cerr << "mission-host: --max-time needs a positive number of seconds\n";
                return 2;
            }
        } else if (a == "--reload-each-step") {
            options.reloadEachStep = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "mission-host: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    return vhost::Play(options, std::cout, std::cerr);
}
