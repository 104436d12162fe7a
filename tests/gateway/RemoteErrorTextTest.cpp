/*
 * Runs messages through RemoteErrorText and compares what comes back: each file path becomes a
 * single ellipsis, while the words, quotes and punctuation around it stay.
 */
#include "RemoteErrorText.h"

#include <gtest/gtest.h>

namespace {
TEST(RemoteErrorText, LeavesOutThePathsAndKeepsTheRest)
{
    struct TCase
    {
        const char* Message;
        const char* Remote;
    };
    // A space does not always end a path: /srv/Talbrix Solar/Data/cxstone.cdb goes as a whole but
    // leaves its full stop, so the expected text ends in the ellipsis and a dot.
    const TCase cases[] = {
        {"The option file /etc/talbrix/planner.cnf must be readable by its owner only",
         "The option file … must be readable by its owner only"},
        {"Cannot load server library /opt/talbrix/lib/libGone.so: Cannot load library "
         "/opt/talbrix/lib/libGone.so: (/opt/talbrix/lib/libGone.so: cannot open shared object file)",
         "Cannot load server library …: Cannot load library …: (…: cannot open shared object file)"},
        {"Cannot read /srv/Talbrix Solar/Data/cxstone.cdb.", "Cannot read …."},
        {"The file \"/home/planner/a.cdb\" is damaged", "The file \"…\" is damaged"},
        {"folder=~/registry is closed", "folder=… is closed"},
        {"/var/lib/talbrix", "…"},
        // Not paths: units, fractions, registry keys, texts without a leading slash.
        {"Last 0.75 kN/m² auf 3/4 der Fläche", "Last 0.75 kN/m² auf 3/4 der Fläche"},
        {"Software\\Talbrix\\Gateway", "Software\\Talbrix\\Gateway"},
        {"Unknown method getX of the class {0C859112-A1A7-4337-BA1E-C96B3D26E860}",
         "Unknown method getX of the class {0C859112-A1A7-4337-BA1E-C96B3D26E860}"},
        {"", ""},
    };
    // The ellipsis and umlauts are compared as UTF-8 bytes, since toStdString encodes the result
    // that way.
    for (const TCase& c : cases)
        EXPECT_EQ(RemoteErrorText(QString::fromUtf8(c.Message)).toStdString(), c.Remote) << c.Message;
}
} // namespace
