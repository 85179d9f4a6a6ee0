// The fourteen named colours, built at load in this order.
#include "L_ColorConstants.h"

L_Color L_COLOR_RED(1.0f, 0.0f, 0.0f, 1.0f);
L_Color L_COLOR_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
L_Color L_COLOR_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
L_Color L_COLOR_CYAN(0.0f, 1.0f, 1.0f, 1.0f);
L_Color L_COLOR_MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
L_Color L_COLOR_YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
L_Color L_COLOR_ORANGE(1.0f, 0.5f, 0.0f, 1.0f);
L_Color L_COLOR_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
L_Color L_COLOR_LIGHT_GREY(0.75f, 0.75f, 0.75f, 1.0f);
L_Color L_COLOR_GREY(0.5f, 0.5f, 0.5f, 1.0f);
L_Color L_COLOR_DARK_GREY(0.25f, 0.25f, 0.25f, 1.0f);
L_Color L_COLOR_BLACK(0.0f, 0.0f, 0.0f, 1.0f);
L_Color L_COLOR_GOLD(0.9f, 0.75f, 0.16f, 1.0f);
L_Color L_COLOR_CLEAR(0.0f, 0.0f, 0.0f, 0.0f);
