#pragma once

// The call of the structural calculation server: the request package goes to the server class
// SolarCalc, created in process through the class registry (local mode) or reached through the
// gateway (remote mode), and the configuration list package comes back.

#include "Com.h"

#include <QByteArray>
#include <QString>

namespace CalcClient {
// SolarCalc {55E6BC8F-056F-4629-9E64-93C74EA115FE}
extern const TGUID CLASS_SolarCalc;

// One calculation; raises the server's or the connection's error as an exception. It blocks, so
// the planner runs it off the user-interface thread.
QByteArray Calculate(const QByteArray& Request, bool IsLocal, int Language, const QString& URL);
} // namespace CalcClient
