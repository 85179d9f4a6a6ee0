// The training missions' saved block: version 1 and a handful of words and
// flags, written and read one field at a time.
#include <cstring>

#include "L_File.h"
#include "TrainingFrame.h"

bool TrainingSave(L_File& file, const TrainingBlockField* fields, unsigned int fieldCount)
{
    const unsigned int version = TRAINING_STATE_VERSION;
    if (!file.Write(&version, 4, 1, false))
        return false;
    for (unsigned int i = 0; i < fieldCount; ++i)
        if (!file.Write(fields[i].data, fields[i].width, 1, false))
            return false;
    return true;
}

bool TrainingReadBlock(L_File& file, const TrainingBlockField* fields, unsigned int fieldCount)
{
    unsigned int version = 0;
    if (!file.Read(&version, 4, 1) || version != TRAINING_STATE_VERSION)
        return false;
    for (unsigned int i = 0; i < fieldCount; ++i) {
        // A failed read leaves the field as it was: read into scratch first.
        unsigned char scratch[16];
        if (fields[i].width > sizeof scratch) {
            if (!file.Read(fields[i].data, fields[i].width, 1))
                return false;
            continue;
        }
        if (!file.Read(scratch, fields[i].width, 1))
            return false;
        std::memcpy(fields[i].data, scratch, fields[i].width);
    }
    return true;
}

void TrainingAfterLoad(BattleScriptInterface* bsi, unsigned int missionType)
{
    LookupWaypoints(bsi);
    TrainingNarratorSetup(bsi, missionType);
    bsi->SoundEnableNarratorEvents(false);
}

bool TrainingLoad(BattleScriptInterface* bsi, L_File& file, unsigned int missionType,
                  const TrainingBlockField* fields, unsigned int fieldCount)
{
    if (!TrainingReadBlock(file, fields, fieldCount))
        return false;
    TrainingAfterLoad(bsi, missionType);
    return true;
}
