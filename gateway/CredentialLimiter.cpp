/*
 * Decides for each call whether its credential may be checked now or how long it must wait, from
 * entries per address, two shared budgets and a memory of waiting credentials, under one mutex.
 * Ask tries the address's ordinary turn first; failing that, a credential that has waited before
 * goes on to AskHeldTurn. A granted turn carries the budget it drew on, and Settle spends or
 * returns that place once the caller reports the outcome or the turn is destroyed. The limiter
 * must therefore outlive its turns.
 */
#include "CredentialLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

namespace {
using std::chrono::milliseconds;

milliseconds Until(TCredentialLimiter::TClock::time_point then, TCredentialLimiter::TClock::time_point now)
{
    if (then <= now)
        return milliseconds(0);
    // Rounded up: a wait of a fraction of a millisecond is still a wait.
    return std::chrono::ceil<milliseconds>(then - now);
}
} // namespace

TCredentialLimiter::TClock::time_point TCredentialLimiter::TAddress::LastSeen() const
{
    // An entry made by a held turn has no refusal yet, so LastRefusal is still the clock's epoch;
    // without the held turn's time it could look old at once.
    return HadHeldTurn ? std::max(LastRefusal, LastHeldTurn) : LastRefusal;
}

bool TCredentialLimiter::TAddress::Old(TClock::time_point now) const
{
    // The first two conditions keep an entry while its delay runs or its next turn is held for a
    // credential.
    return now >= NextCheck && now >= HeldUntil && now - LastSeen() >= ForgetAfter;
}

TCredentialLimiter::TTurn::TTurn(TCredentialLimiter* limiter, std::string key, std::uint64_t digest,
                                 milliseconds wait, bool overall, TBudget budget, TClock::time_point at)
    : FLimiter(limiter)
    , FKey(std::move(key))
    , FDigest(digest)
    , FWait(wait)
    , FOverall(overall)
    , FBudget(budget)
    , FAt(at)
{}

// The budget moves out of the other turn, so one place is settled once, by the turn that now holds
// it.
TCredentialLimiter::TTurn::TTurn(TTurn&& other) noexcept
    : FLimiter(other.FLimiter)
    , FKey(std::move(other.FKey))
    , FDigest(other.FDigest)
    , FWait(other.FWait)
    , FOverall(other.FOverall)
    , FBudget(std::exchange(other.FBudget, cbNone))
    , FAt(other.FAt)
    , FHadHeldTurnBefore(other.FHadHeldTurnBefore)
    , FLastHeldTurnBefore(other.FLastHeldTurnBefore)
{}

TCredentialLimiter::TTurn::~TTurn()
{
    // Settle locks FMutex, so a turn that still has a budget must not be destroyed while that lock
    // is held.
    if (FBudget != cbNone)
        FLimiter->Settle(*this, false, false, FAt);
}

void TCredentialLimiter::TTurn::Refused(TClock::time_point now)
{
    FLimiter->Settle(*this, true, false, now);
}

void TCredentialLimiter::TTurn::Accepted(TClock::time_point now)
{
    FLimiter->Settle(*this, false, true, now);
}

std::string TCredentialLimiter::Key(const std::string& address)
{
    std::array<unsigned char, 16> bytes{};
    // Text without a colon, or that does not parse as IPv6, is its own key unchanged.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1)
        return address;
    // An IPv4 address written as IPv6 is that IPv4 address.
    static constexpr std::array<unsigned char, 12> mappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(mappedPrefix.begin(), mappedPrefix.end(), bytes.begin()))
        return std::to_string(bytes[12]) + '.' + std::to_string(bytes[13]) + '.' + std::to_string(bytes[14])
               + '.' + std::to_string(bytes[15]);
    // Clearing the lower 8 bytes and printing the rest anew gives every host and spelling of one
    // /64 network the same key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    std::array<char, INET6_ADDRSTRLEN> text{};
    inet_ntop(AF_INET6, bytes.data(), text.data(), text.size());
    return std::string(text.data()) + "/64";
}

milliseconds TCredentialLimiter::Delay(unsigned refusals)
{
    if (refusals == 0)
        return milliseconds(0);
    // Doubling past the longest delay would overflow long before it mattered.
    const unsigned doublings = std::min(refusals - 1, 16U);
    // One refusal gives 1 s, two 2 s, four 8 s; the seventh would give 64 s and is cut to 60 s.
    return std::min(milliseconds(FirstDelay.count() << doublings), LongestDelay);
}

void TCredentialLimiter::ForgetIfOld(const std::string& key, TClock::time_point now)
{
    const auto found = FAddresses.find(key);
    if (found == FAddresses.end())
        return;
    if (found->second.Old(now))
        FAddresses.erase(found);
}

TCredentialLimiter::TAddress& TCredentialLimiter::Entry(const std::string& key, TClock::time_point now)
{
    // Room is made only for a new key. MakeRoom may erase other entries, so pointers and iterators
    // to them must not be used after this call.
    if (!FAddresses.contains(key) && FAddresses.size() >= MostAddresses)
        MakeRoom(now);
    return FAddresses[key];
}

TCredentialLimiter::TTurn TCredentialLimiter::Ask(const std::string& address, const std::string& credential,
                                                  TClock::time_point now)
{
    const std::lock_guard lock(FMutex);
    std::string key = Key(address);
    // Zero stands for no credential, here, in the turn and in HeldFor.
    const std::uint64_t digest = credential.empty() ? 0 : FWaiting.Digest(key, credential);
    // Must come before the lookup below, as erasing the entry would leave that iterator dangling.
    ForgetIfOld(key, now);
    const auto found = FAddresses.find(key);
    milliseconds wait{0};
    bool overall = false;
    if (found == FAddresses.end() || now >= found->second.NextCheck) {
        if (FOverall.Take(now)) {
            // This call has the turn; the next waits the delay, whatever this check brings.
            if (found != FAddresses.end())
                found->second.NextCheck = now + Delay(found->second.Refusals);
            // An address without an entry gets none here: a check that does not fail leaves no
            // trace of it.
            return {this, std::move(key), digest, milliseconds(0), false, cbOverall, now};
        }
        // The address's own delay is over, but the shared budget is empty.
        wait = FOverall.Until(now);
        overall = true;
    } else {
        wait = Until(found->second.NextCheck, now);
    }
    if (digest == 0)
        return {this, std::move(key), digest, wait, overall, cbNone, now};
    // A refused credential gets the ordinary wait. A new one is remembered and told at most
    // ComeBackAfter, so even under a 60 s delay it hears 1 s and can return to claim a held turn.
    switch (FWaiting.Seen(digest, now)) {
    case TWaitingCredentials::wsRefused: return {this, std::move(key), digest, wait, overall, cbNone, now};
    case TWaitingCredentials::wsNew:
        FWaiting.Waited(digest, now);
        return {this, std::move(key), digest, std::min(wait, ComeBackAfter), overall, cbNone, now};
    case TWaitingCredentials::wsWaited: break;
    }
    return AskHeldTurn(key, digest, wait, overall, now);
}

TCredentialLimiter::TTurn TCredentialLimiter::AskHeldTurn(const std::string& key, std::uint64_t digest,
                                                          milliseconds ordinaryWait, bool overall,
                                                          TClock::time_point now)
{
    FWaiting.Waited(digest, now);
    const auto found = FAddresses.find(key);
    TAddress* entry = found == FAddresses.end() ? nullptr : &found->second;
    // The earliest held turn of this address: with the last one 2 s ago, it is 3 s from now.
    const TClock::time_point heldAt =
        entry && entry->HadHeldTurn ? std::max(now, entry->LastHeldTurn + HeldTurnEvery) : now;
    // If the held turn is due in 3 s and kept for the other credential until 6 s from now, this
    // one is told 6 + 5 = 11 s, or its ordinary wait when that is shorter.
    if (entry && entry->HeldFor != 0 && entry->HeldFor != digest && now < entry->HeldUntil) {
        // Another credential that came back holds the turn: this one may have the one after.
        const milliseconds heldWait = Until(std::max(heldAt, entry->HeldUntil), now) + HeldTurnEvery;
        return {this,   key, digest, std::min(ordinaryWait, heldWait), overall && ordinaryWait <= heldWait,
                cbNone, now};
    }
    // The address's own time is tested first, so that nothing is taken from FHeld for a turn that
    // is not yet due.
    if (heldAt <= now && FHeld.Take(now)) {
        if (!entry)
            entry = &Entry(key, now);
        TTurn turn{this, key, digest, milliseconds(0), false, cbHeld, now};
        // Saved before they are overwritten, so Settle can put them back if the turn ends
        // unchecked.
        turn.FHadHeldTurnBefore = entry->HadHeldTurn;
        turn.FLastHeldTurnBefore = entry->LastHeldTurn;
        entry->HadHeldTurn = true;
        entry->LastHeldTurn = now;
        // The turn is used, so it is no longer kept for a credential.
        entry->HeldFor = 0;
        return turn;
    }
    const milliseconds budgetWait = FHeld.Until(now);
    // The later of the address's own interval and the shared budget's refill.
    const TClock::time_point turn = std::max(heldAt, now + budgetWait);
    // The turn is held for it in the address's entry; an address without one is not given one only for
    // that while the held turns of all addresses are taken (thousands of addresses would each make one).
    if (entry) {
        entry->HeldFor = digest;
        entry->HeldUntil = turn + HoldFor;
    }
    // A wait of zero would read as granted, so it is at least 1 ms.
    const milliseconds heldWait = std::max(Until(turn, now), milliseconds(1));
    if (ordinaryWait <= heldWait)
        return {this, key, digest, ordinaryWait, overall, cbNone, now};
    // The wait is put down to all addresses only when the budget, not this address's interval,
    // sets the time.
    return {this, key, digest, heldWait, turn > heldAt, cbNone, now};
}

milliseconds TCredentialLimiter::Admit(const std::string& address, TClock::time_point now)
{
    // The turn, if granted, is given back unchecked as it goes.
    return Ask(address, {}, now).Wait();
}

// Settle calls this rather than Refused because it already holds FMutex, which cannot be locked
// twice by one thread.
milliseconds TCredentialLimiter::RefusedLocked(const std::string& key, TClock::time_point now)
{
    TAddress& entry = Entry(key, now);
    ++entry.Refusals;
    entry.LastRefusal = now;
    // A refusal never brings the next check forward: a later time already set, such as when a held
    // turn is refused during a long delay, stays.
    entry.NextCheck = std::max(entry.NextCheck, now + Delay(entry.Refusals));
    return Until(entry.NextCheck, now);
}

milliseconds TCredentialLimiter::Refused(const std::string& address, TClock::time_point now)
{
    const std::lock_guard lock(FMutex);
    return RefusedLocked(Key(address), now);
}

void TCredentialLimiter::Accepted(const std::string& address)
{
    const std::lock_guard lock(FMutex);
    // The whole entry goes, with its delay and any held turn, not just the count of refusals.
    FAddresses.erase(Key(address));
}

void TCredentialLimiter::Settle(TTurn& turn, bool refused, bool accepted, TClock::time_point now)
{
    const std::lock_guard lock(FMutex);
    // Clearing the budget first makes a second settling do nothing, such as the destructor's after
    // Refused or Accepted.
    const TBudget budget = std::exchange(turn.FBudget, cbNone);
    if (budget == cbNone)
        return;
    if (refused) {
        // A failed check keeps its place in the budget spent.
        RefusedLocked(turn.FKey, now);
        if (turn.FDigest != 0)
            FWaiting.Refused(turn.FDigest, now);
        return;
    }
    (budget == cbHeld ? FHeld : FOverall).GiveBack(now);
    const auto found = FAddresses.find(turn.FKey);
    // The entry may never have been made, or may have been dropped since the turn was granted.
    if (found == FAddresses.end())
        return;
    if (budget == cbOverall) {
        // A credential accepted in the address's own turn forgets its refusals (a mistyped one before);
        // one accepted in a held turn does not: the guesser beside it is still there.
        if (accepted)
            FAddresses.erase(found);
        // NextCheck stays as Ask moved it, so an ordinary turn left unchecked still costs the
        // address its delay.
        return;
    }
    // A held turn that checked nothing told nothing: the address keeps it.
    if (!accepted) {
        found->second.HadHeldTurn = turn.FHadHeldTurnBefore;
        found->second.LastHeldTurn = turn.FLastHeldTurnBefore;
    }
}

milliseconds TCredentialLimiter::Waiting(const std::string& address, TClock::time_point now) const
{
    const std::lock_guard lock(FMutex);
    const auto found = FAddresses.find(Key(address));
    // This looks only at the address's own delay, so zero does not promise that Ask grants a turn:
    // the shared budget may be empty.
    return found == FAddresses.end() ? milliseconds(0) : Until(found->second.NextCheck, now);
}

void TCredentialLimiter::MakeRoom(TClock::time_point now)
{
    std::erase_if(FAddresses, [&](const auto& entry) { return entry.second.Old(now); });
    if (FAddresses.size() < MostAddresses)
        return;
    // The address that guessed least, and longest ago, is the least worth slowing.
    const auto least =
        std::min_element(FAddresses.begin(), FAddresses.end(), [](const auto& a, const auto& b) {
            // Refusals are compared first and time only breaks ties: one refusal a minute ago goes
            // before five refusals ten minutes ago.
            return std::make_tuple(a.second.Refusals, a.second.LastSeen())
                   < std::make_tuple(b.second.Refusals, b.second.LastSeen());
        });
    FAddresses.erase(least);
}
