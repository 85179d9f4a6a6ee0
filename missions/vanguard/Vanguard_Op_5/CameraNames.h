// Vanguard_Op_5: the camera path and camera waypoint names its cinematics
// use, built from their literals when the plug-in is loaded.
#pragma once

#include "L_String.h"

using CameraName = L_FixedString<255>;

extern const CameraName CP_OPEN_CIN_SHOT_1;
extern const CameraName CWP_OPEN_CIN_SHOT_2;
extern const CameraName CWP_OPEN_CIN_SHOT_3;
extern const CameraName CP_OPEN_CIN_SHOT_4;
extern const CameraName CWP_OPEN_CIN_SHOT_5;
extern const CameraName CWP_OPEN_CIN_SHOT_6;
extern const CameraName CWP_OPEN_CIN_SHOT_7;
extern const CameraName CWP_OPEN_CIN_SHOT_8;
extern const CameraName CWP_OPEN_CIN_SHOT_9;
extern const CameraName CWP_OPEN_CIN_SHOT_10;
extern const CameraName CWP_WAKE_DEAD_CIN_SHOT_1;
extern const CameraName CWP_TORTURE_CHAMBER_CIN_SHOT_1;
extern const CameraName CWP_BEHOLDER_CIN_SHOT_1;
extern const CameraName CP_END_CIN_SHOT_3;
extern const CameraName CP_END_CIN_SHOT_5;
extern const CameraName CWP_END_CIN_SHOT_6;
extern const CameraName CWP_END_CIN_SHOT_7;
extern const CameraName CWP_END_CIN_SHOT_8;
extern const CameraName CP_END_CIN_SHOT_8B;
extern const CameraName CP_END_CIN_SHOT_8C;
