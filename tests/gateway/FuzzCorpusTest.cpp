// Replays the seed corpora of the gateway's readers and every input that once made them fail.
#include "FuzzCorpus.h"
#include "FuzzTargets.h"

TEST(FuzzCorpus, GatewayRequest)
{
    ReplayFuzzCorpus(QStringLiteral("gateway_request"), FuzzGatewayRequest);
}

TEST(FuzzCorpus, GatewayHead)
{
    ReplayFuzzCorpus(QStringLiteral("gateway_head"), FuzzGatewayHead);
}
