#include "CredentialLimiter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

namespace {
using TTurn = TCredentialLimiter::TTurn;

std::string Address(int i)
{
    return "10.3." + std::to_string(i / 256) + '.' + std::to_string(i % 256);
}

// Guessers from many addresses in turn, each guess a new credential (or each brought twice), for a
// span of the injected clock; answers how many guesses were checked.
int ChecksOfGuessersFromManyAddresses(TCredentialLimiter& limiter, int addresses, int guessesPerMs,
                                      bool eachGuessTwice, std::chrono::seconds span)
{
    int checked = 0;
    int guess = 0;
    for (auto at = Start; at < Start + span; at += milliseconds(1))
        for (int i = 0; i < guessesPerMs; ++i, ++guess) {
            const int n = eachGuessTwice ? guess / 2 : guess;
            TTurn turn = limiter.Ask(Address(n % addresses), "guess" + std::to_string(n), at);
            if (turn.Granted()) {
                ++checked;
                turn.Refused(at);
            }
        }
    return checked;
}

TEST(CredentialLimiter, GuessersFromThousandsOfAddressesGetNoMoreThanTheOverallRate)
{
    const auto span = std::chrono::seconds(20);
    const auto most = [&](double perSecond, double burst) {
        return static_cast<int>(perSecond * static_cast<double>(span.count()) + burst);
    };
    {
        // 5 000 addresses in turn, 5 000 guesses a second: before, 4 062 a second were checked.
        TCredentialLimiter limiter;
        const int checked = ChecksOfGuessersFromManyAddresses(limiter, 5000, 5, false, span);
        EXPECT_LE(checked,
                  most(TCredentialLimiter::OverallChecksPerSecond, TCredentialLimiter::OverallBurst));
        EXPECT_GT(checked, 0);
    }
    {
        // Each guess brought twice takes the turns kept for credentials that come back as well, no more.
        TCredentialLimiter limiter;
        const int checked = ChecksOfGuessersFromManyAddresses(limiter, 5000, 5, true, span);
        EXPECT_LE(checked,
                  most(TCredentialLimiter::OverallChecksPerSecond, TCredentialLimiter::OverallBurst)
                      + most(TCredentialLimiter::HeldChecksPerSecond, TCredentialLimiter::HeldBurst));
    }
    {
        // One address bringing each guess twice: one check per held turn of the address beside its delay.
        TCredentialLimiter limiter;
        const int checked = ChecksOfGuessersFromManyAddresses(limiter, 1, 5, true, span);
        EXPECT_LE(checked, 8 + static_cast<int>(span / TCredentialLimiter::HeldTurnEvery) + 1);
    }
}

// A holder of the credential asks as the planner's connection does: again after the wait it is told
// (at most 5 s); answers how long it took until its check was made, or nothing within a minute.
struct THolder
{
    std::string Address;
    TClock::time_point NextAsk;
    std::optional<milliseconds> CheckedAfter;
};

void HolderAsks(TCredentialLimiter& limiter, THolder& holder, TClock::time_point first, TClock::time_point at)
{
    if (holder.CheckedAfter || at < holder.NextAsk)
        return;
    TTurn turn = limiter.Ask(holder.Address, "the right credential", at);
    if (turn.Granted()) {
        holder.CheckedAfter = std::chrono::duration_cast<milliseconds>(at - first);
        turn.Accepted(at);
        return;
    }
    holder.NextAsk = at + std::min<milliseconds>(turn.Wait(), seconds(5));
}

TEST(CredentialLimiter, AHolderOfTheCredentialGetsThroughWhileAnotherGuessesFromItsAddress)
{
    const struct
    {
        const char* Name;
        // Other addresses guessing in turn beside the one shared with the holder.
        int OtherAddresses;
    } cases[] = {{"one guesser on the holder's address", 0}, {"and 5 000 addresses guessing in turn", 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TCredentialLimiter limiter;
        THolder holder{"127.0.0.1", {}, std::nullopt};
        const TClock::time_point first = Start + seconds(30);
        holder.NextAsk = first;
        int guess = 0;
        for (auto at = Start; at < Start + seconds(120) && !holder.CheckedAfter; at += milliseconds(1)) {
            // A thousand guesses a second from the holder's address, as many from the others.
            for (int i = 0; i < 1 + (c.OtherAddresses > 0 ? 1 : 0); ++i, ++guess) {
                const std::string address = i == 0 ? holder.Address : Address(guess % c.OtherAddresses);
                TTurn turn = limiter.Ask(address, "guess" + std::to_string(guess), at);
                if (turn.Granted())
                    turn.Refused(at);
            }
            HolderAsks(limiter, holder, first, at);
        }
        ASSERT_TRUE(holder.CheckedAfter.has_value());
        EXPECT_LE(*holder.CheckedAfter, seconds(2));
        // Its address's guesser still waits its delay.
        EXPECT_GT(limiter.Waiting(holder.Address, first + *holder.CheckedAfter), milliseconds(0));
    }
}

TEST(CredentialLimiter, ARefusedCredentialBroughtAgainHoldsNoTurnAndAnUncheckedTurnIsGivenBack)
{
    TCredentialLimiter limiter;
    {
        TTurn turn = limiter.Ask("127.0.0.1", "wrong", Start);
        ASSERT_TRUE(turn.Granted());
        turn.Refused(Start);
    }
    // Brought again and again, it waits the address's delay.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(limiter.Ask("127.0.0.1", "wrong", Start + milliseconds(i)).Wait(),
                  seconds(1) - milliseconds(i));
    // A turn that checked nothing (no server asked) costs no place in the overall budget: more than
    // its burst of calls carrying a credential that no server looks at all pass.
    for (int i = 0; i < 3 * static_cast<int>(TCredentialLimiter::OverallBurst); ++i)
        EXPECT_TRUE(limiter.Ask("127.0.0.2", "unlooked-at", Start).Granted()) << i;
}

TEST(CredentialLimiter, AWaitForAllAddressesIsToldApartFromTheAddresssOwn)
{
    TCredentialLimiter limiter;
    for (int i = 0; i < static_cast<int>(TCredentialLimiter::OverallBurst); ++i) {
        TTurn turn = limiter.Ask(Address(i), "guess", Start);
        ASSERT_TRUE(turn.Granted());
        turn.Refused(Start);
    }
    const TTurn overall = limiter.Ask("127.0.0.9", "another", Start);
    EXPECT_FALSE(overall.Granted());
    EXPECT_TRUE(overall.Overall());
    const TTurn own = limiter.Ask(Address(0), "guess again", Start + milliseconds(500));
    EXPECT_FALSE(own.Granted());
    EXPECT_FALSE(own.Overall());
}
} // namespace
