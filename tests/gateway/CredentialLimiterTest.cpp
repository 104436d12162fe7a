#include "CredentialLimiter.h"

#include <gtest/gtest.h>

namespace {
using std::chrono::milliseconds;
using std::chrono::seconds;
using TClock = TCredentialLimiter::TClock;

const TClock::time_point Start = TClock::time_point() + std::chrono::hours(1);

TEST(CredentialLimiter, EachRefusalDoublesTheAddresssDelayUpToTheLongest)
{
    TCredentialLimiter limiter;
    const milliseconds expected[] = {seconds(1),  seconds(2),  seconds(4),  seconds(8),
                                     seconds(16), seconds(32), seconds(60), seconds(60)};
    TClock::time_point now = Start;
    for (const milliseconds delay : expected) {
        // Each guess comes when its turn does.
        EXPECT_EQ(limiter.Admit("127.0.0.1", now), milliseconds(0));
        EXPECT_EQ(limiter.Refused("127.0.0.1", now), delay);
        EXPECT_EQ(limiter.Waiting("127.0.0.1", now), delay);
        now += delay;
    }
}

TEST(CredentialLimiter, AGuessBeforeItsTurnWaitsAndAnotherAddressDoesNot)
{
    TCredentialLimiter limiter;
    limiter.Refused("127.0.0.1", Start);
    limiter.Refused("127.0.0.1", Start);
    EXPECT_EQ(limiter.Admit("127.0.0.1", Start + milliseconds(500)), milliseconds(1500));
    EXPECT_EQ(limiter.Admit("127.0.0.2", Start + milliseconds(500)), milliseconds(0));
    EXPECT_EQ(limiter.Admit("::1", Start + milliseconds(500)), milliseconds(0));
    // A wait of less than a millisecond is still a wait.
    EXPECT_EQ(limiter.Admit("127.0.0.1", Start + seconds(2) - std::chrono::microseconds(1)), milliseconds(1));
}

TEST(CredentialLimiter, ManyConnectionsOfOneAddressGetOneCheckPerDelay)
{
    TCredentialLimiter limiter;
    limiter.Refused("127.0.0.1", Start);
    const TClock::time_point turn = Start + seconds(1);
    // Calls on 100 connections at once, when the turn comes: one is checked, the others wait.
    int checked = 0;
    for (int i = 0; i < 100; ++i)
        checked += limiter.Admit("127.0.0.1", turn) == milliseconds(0);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(limiter.Waiting("127.0.0.1", turn), seconds(1));
}

TEST(CredentialLimiter, AnAcceptedCredentialOrAQuarterOfAnHourForgetsTheRefusals)
{
    TCredentialLimiter limiter;
    for (int i = 0; i < 5; ++i)
        limiter.Refused("127.0.0.1", Start);
    limiter.Accepted("127.0.0.1");
    EXPECT_EQ(limiter.Admit("127.0.0.1", Start), milliseconds(0));
    EXPECT_EQ(limiter.Admit("127.0.0.1", Start), milliseconds(0));

    for (int i = 0; i < 5; ++i)
        limiter.Refused("127.0.0.2", Start);
    EXPECT_EQ(limiter.Waiting("127.0.0.2", Start), seconds(16));
    const TClock::time_point later = Start + TCredentialLimiter::ForgetAfter;
    EXPECT_EQ(limiter.Admit("127.0.0.2", later), milliseconds(0));
    // Forgotten: the next refusal starts over.
    EXPECT_EQ(limiter.Refused("127.0.0.2", later), seconds(1));
}

TEST(CredentialLimiter, AnIPv6HostCountsByItsNetwork)
{
    const struct
    {
        const char* Address;
        const char* Key;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"::ffff:127.0.0.1", "127.0.0.1"},
        {"2001:db8::1", "2001:db8::/64"},
        {"2001:db8::ffff:2", "2001:db8::/64"},
        {"2001:db8:0:1::1", "2001:db8:0:1::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCredentialLimiter::Key(c.Address), c.Key) << c.Address;
    TCredentialLimiter limiter;
    limiter.Refused("2001:db8::1", Start);
    EXPECT_GT(limiter.Admit("2001:db8::2", Start), milliseconds(0));
    EXPECT_EQ(limiter.Admit("2001:db8:0:1::2", Start), milliseconds(0));
}

TEST(CredentialLimiter, NewAddressesBeyondTheBoundMakeRoomWithoutLosingTheGuesserAtWork)
{
    TCredentialLimiter limiter;
    limiter.Refused("10.0.0.1", Start);
    // Thousands of addresses refused once, long ago, then the guesser again.
    for (int i = 0; i < 5000; ++i)
        limiter.Refused("10.1." + std::to_string(i / 256) + '.' + std::to_string(i % 256),
                        Start + seconds(1));
    const TClock::time_point later = Start + TCredentialLimiter::ForgetAfter + seconds(2);
    limiter.Refused("10.0.0.1", later);
    limiter.Refused("10.0.0.1", later);
    for (int i = 0; i < 5000; ++i)
        limiter.Refused("10.2." + std::to_string(i / 256) + '.' + std::to_string(i % 256), later);
    EXPECT_GT(limiter.Waiting("10.0.0.1", later), milliseconds(0));
}
} // namespace
