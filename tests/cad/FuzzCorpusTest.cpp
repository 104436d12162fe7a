// Replays the seed corpus and every input that once made a fuzz target fail.
#include "FuzzCorpus.h"
#include "FuzzTargets.h"

TEST(FuzzCorpus, DimStyleStream)
{
    ReplayFuzzCorpus(QStringLiteral("dimstyle_stream"), FuzzDimStyleStream);
}

TEST(FuzzCorpus, ModelSpaceStream)
{
    ReplayFuzzCorpus(QStringLiteral("modelspace_stream"), FuzzModelSpaceStream);
}

TEST(FuzzCorpus, EntityXML)
{
    ReplayFuzzCorpus(QStringLiteral("entity_xml"), FuzzEntityXML);
}
