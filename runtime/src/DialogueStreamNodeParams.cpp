/*
 * Puts every field back to its empty value: all bits set for the unsigned fields and each host
 * word, -1 for animation and hostNumber, 0 or false for the rest, and empty text.
 */
#include "DialogueStreamNodeParams.h"

void DialogueStreamNodeParams::Reset()
{
    speakerUnit = 0xFFFFFFFFu;
    line = 0xFFFFFFFFu;
    text.Clear();
    hostValue1 = 0;
    hostValue2 = 0;
    animation = -1;
    hostNumber = -1;
    hostFlag1 = false;
    eventTag1 = 0xFFFFFFFFu;
    eventTag2 = 0xFFFFFFFFu;
    actor = 0xFFFFFFFFu;
    hostFlag2 = false;
    for (unsigned int& word : hostWords)
        word = 0xFFFFFFFFu;
}
