// Vanguard_Op_2: building the characters' dialogue streams node by node.
#include "State.h"

StreamBuilder::StreamBuilder(BattleScriptInterface* bsi, bool flag2) : m_Bsi(bsi)
{
    // Opens a monologue stream and passes flag2 straight through; the one-argument constructor
    // below opens a dialogue stream instead. Either way the stream exists before the first Add.
    m_Bsi->DialogueCreateMonologueStream(true, m_Stream, true, flag2, false);
}

StreamBuilder::StreamBuilder(BattleScriptInterface* bsi) : m_Bsi(bsi)
{
    m_Bsi->DialogueCreateDialogueStream(m_Stream, true, true, false);
}

StreamBuilder& StreamBuilder::Speaker(unsigned int unit)
{
    // Every setter writes into the one reused m_Node, and nothing is reset between Add calls. So
    // the speaker, line, extras and both tags carry over to the next node until they are
    // overwritten.
    m_Node.speakerUnit = unit;
    return *this;
}

StreamBuilder& StreamBuilder::Actor(unsigned int actor)
{
    m_Node.actor = actor;
    return *this;
}

StreamBuilder& StreamBuilder::Animation(int animation)
{
    m_Node.animation = animation;
    return *this;
}

StreamBuilder& StreamBuilder::Line(unsigned int line)
{
    m_Node.line = line;
    return *this;
}

StreamBuilder& StreamBuilder::Extras(unsigned int a, unsigned int b, unsigned int c)
{
    // Only the odd slots 1, 3 and 5 are written; the even slots keep whatever m_Node already
    // holds.
    m_Node.hostWords[1] = a;
    m_Node.hostWords[3] = b;
    m_Node.hostWords[5] = c;
    return *this;
}

StreamBuilder& StreamBuilder::ClearExtras()
{
    return Extras(NONE_ID, NONE_ID, NONE_ID);
}

StreamBuilder& StreamBuilder::LastSlot(unsigned int value)
{
    m_Node.hostWords[DialogueStreamNodeParams::HOST_WORD_COUNT - 1] = value;
    return *this;
}

StreamBuilder& StreamBuilder::Tag(unsigned int tag)
{
    m_Node.eventTag1 = tag;
    return *this;
}

StreamBuilder& StreamBuilder::EndTag(unsigned int tag)
{
    m_Node.eventTag2 = tag;
    return *this;
}

StreamBuilder& StreamBuilder::Add()
{
    // A tag is armed before the node that carries it goes in.
    if (m_Node.eventTag1 != NONE_ID)
        m_Bsi->RegisterDialogueLine(m_Node.eventTag1);
    if (m_Node.eventTag2 != NONE_ID)
        m_Bsi->RegisterDialogueLine(m_Node.eventTag2);
    m_Bsi->DialogueAddNodeToDialogueStream(m_Stream, m_Node);
    return *this;
}

void StreamBuilder::Start()
{
    m_Bsi->DialogueStartDialogueStream(m_Stream);
}
