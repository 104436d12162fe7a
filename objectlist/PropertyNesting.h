#pragma once

// Values that hold further properties or lists (tables, multi-lists) can nest inside each other.
// Their readers and writers count the levels, so that a damaged image cannot exhaust the stack and
// every image that was written can be read back.

#include "LibrarySettings.h"
#include "MemoryStream.h"

namespace UniObject {
constexpr int MaxValueNesting = 8;

class TValueNestingScope
{
public:
    // Writing refuses with ETravikWriteError, reading with EStreamError (a damaged record).
    explicit TValueNestingScope(bool Writing)
    {
        if (Level() >= MaxValueNesting) {
            const QString text =
                QStringLiteral("Tabellen und Multilisten sind tiefer als %1 Ebenen verschachtelt.")
                    .arg(MaxValueNesting);
            if (Writing)
                throw ETravikWriteError(text);
            throw EStreamError(text);
        }
        ++Level();
    }
    ~TValueNestingScope() { --Level(); }
    TValueNestingScope(const TValueNestingScope&) = delete;
    TValueNestingScope& operator=(const TValueNestingScope&) = delete;

    static int& Level()
    {
        thread_local int level = 0;
        return level;
    }
};
} // namespace UniObject
