#pragma once

#include "PlatformExport.h"

#include <QString>
#include <exception>

// Base of every exception family of the system. The message is kept as UTF-16 text; what() gives
// its UTF-8 form for logging and test output.
class TALBRIX_PLATFORM_EXPORT Exception : public std::exception
{
public:
    explicit Exception(QString message);
    ~Exception() override;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
