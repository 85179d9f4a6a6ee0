// The training missions' saved block: version 1 and a handful of words and
// flag bytes, written and read one field at a time.
#include "TrainingFrame.h"

namespace {

// A table of fields as a field list.
struct TableFields {
    const TrainingBlockField* fields;
    unsigned int count;

    template <class Block>
    void operator()(Block& b) const
    {
        for (unsigned int i = 0; i < count; ++i) {
            if (fields[i].width == 1)
                b.Byte(*static_cast<unsigned char*>(fields[i].data));
            else
                b.Word(*static_cast<unsigned int*>(fields[i].data));
        }
    }
};

} // namespace

void TrainingAfterLoad(BattleScriptInterface* bsi, unsigned int missionType)
{
    LookupWaypoints(bsi);
    TrainingNarratorSetup(bsi, missionType);
    bsi->SoundEnableNarratorEvents(false);
}

bool TrainingSave(L_File& file, const TrainingBlockField* fields, unsigned int fieldCount)
{
    return TrainingSave(file, TableFields{fields, fieldCount});
}

bool TrainingLoad(BattleScriptInterface* bsi, L_File& file, unsigned int missionType,
                  const TrainingBlockField* fields, unsigned int fieldCount)
{
    return TrainingLoad(bsi, file, missionType, TableFields{fields, fieldCount});
}
