// The named colours. Five plug-ins (Vanguard_Op_4, Marshborn_Op_4,
// Marshborn_Op_7, Primer_Op_2, Primer_Op_4) are built without them and must
// not use them.
#pragma once

#include "L_Color.h"

extern L_Color L_COLOR_RED;
extern L_Color L_COLOR_GREEN;
extern L_Color L_COLOR_BLUE;
extern L_Color L_COLOR_CYAN;
extern L_Color L_COLOR_MAGENTA;
extern L_Color L_COLOR_YELLOW;
extern L_Color L_COLOR_ORANGE;
extern L_Color L_COLOR_WHITE;
extern L_Color L_COLOR_LIGHT_GREY;
extern L_Color L_COLOR_GREY;
extern L_Color L_COLOR_DARK_GREY;
extern L_Color L_COLOR_BLACK;
extern L_Color L_COLOR_GOLD;
extern L_Color L_COLOR_CLEAR;
