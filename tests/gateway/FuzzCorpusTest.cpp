// Replays the seed corpus of the web connection's message reader and every input that once made it
// fail.
#include "FuzzCorpus.h"
#include "FuzzTargets.h"

TEST(FuzzCorpus, GatewayRequest)
{
    ReplayFuzzCorpus(QStringLiteral("gateway_request"), FuzzGatewayRequest);
}
