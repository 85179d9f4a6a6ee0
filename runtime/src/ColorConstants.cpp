// The fourteen named colours, in this order. They are constant-initialised,
// so they hold their values before any code of the plug-in runs.
#include "L_ColorConstants.h"

constinit L_Color L_COLOR_RED(1.0f, 0.0f, 0.0f, 1.0f);
constinit L_Color L_COLOR_GREEN(0.0f, 1.0f, 0.0f, 1.0f);
constinit L_Color L_COLOR_BLUE(0.0f, 0.0f, 1.0f, 1.0f);
constinit L_Color L_COLOR_CYAN(0.0f, 1.0f, 1.0f, 1.0f);
constinit L_Color L_COLOR_MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
constinit L_Color L_COLOR_YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
constinit L_Color L_COLOR_ORANGE(1.0f, 0.5f, 0.0f, 1.0f);
constinit L_Color L_COLOR_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constinit L_Color L_COLOR_LIGHT_GREY(0.75f, 0.75f, 0.75f, 1.0f);
constinit L_Color L_COLOR_GREY(0.5f, 0.5f, 0.5f, 1.0f);
constinit L_Color L_COLOR_DARK_GREY(0.25f, 0.25f, 0.25f, 1.0f);
constinit L_Color L_COLOR_BLACK(0.0f, 0.0f, 0.0f, 1.0f);
constinit L_Color L_COLOR_GOLD(0.9f, 0.75f, 0.16f, 1.0f);
constinit L_Color L_COLOR_CLEAR(0.0f, 0.0f, 0.0f, 0.0f);
