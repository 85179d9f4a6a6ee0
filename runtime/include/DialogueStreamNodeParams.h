// One node of a dialogue stream, as passed to DialogueAddNodeToDialogueStream.
// Missions reset one object, then for each node set only the fields that
// change and pass it again: a field keeps its value until it is written.
#pragma once

#include "L_String.h"

class DialogueStreamNodeParams {
public:
    static constexpr unsigned int HOST_WORD_COUNT = 8;

    // An empty text and every default.
    DialogueStreamNodeParams() { Reset(); }
    DialogueStreamNodeParams(const DialogueStreamNodeParams&) = delete;
    DialogueStreamNodeParams& operator=(const DialogueStreamNodeParams&) = delete;

    // Every ID, number, tag and host word all-ones, the two host values 0,
    // the animation and host number -1, the flags false, the text empty.
    void Reset();

    unsigned int speakerUnit; // the unit shown speaking the line
    unsigned int line;        // the dialogue line number
    L_String text;            // not set by any mission
    unsigned int hostValue1;
    unsigned int hostValue2;
    int animation; // what the speaker plays; 76 is talking
    int hostNumber;
    bool hostFlag1;
    unsigned int eventTag1; // reported through BSE_DIALOGUE_LINE when the node is reached
    unsigned int eventTag2;
    unsigned int actor; // the voice, as loaded with DialogueLoadActor
    bool hostFlag2;
    unsigned int hostWords[HOST_WORD_COUNT];
};
