// Replays the seed corpus and every input that once made a fuzz target fail.
#include "FuzzCorpus.h"
#include "FuzzTargets.h"

TEST(FuzzCorpus, DimStyleStream)
{
    ReplayFuzzCorpus(QStringLiteral("dimstyle_stream"), FuzzDimStyleStream);
}
