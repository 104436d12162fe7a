#pragma once

// How the planner tells of a remote call that failed on its way: the server not reached or no
// gateway answering behind it, or an answer that broke off or could not be read. Said in the
// planner's language (German where the text list lacks the text), naming the server (host:port)
// and what to do; the transport's own text follows as the detail. So is a calculation the gateway
// refuses as larger than it takes (413). Failures the server itself reports keep their message: it
// says what failed there.

#include "Exception.h"

#include <QString>

class TLangList;

namespace RemoteFailure {
// Whether the failure happened on the way to the server or back, not in the server.
bool OnTheWay(const Exception& Error);
// "host:port" of the endpoint's URL, the port the scheme implies when the URL names none; the
// URL itself when it names no host.
QString Server(const QString& Url);
// The planner's message for Error of a call to Url.
QString Message(const TLangList* Texts, const QString& Url, const Exception& Error);
} // namespace RemoteFailure
