#pragma once

// Bytes and temporary folders for tests of any layer (nothing here needs more than QtCore).

#include <QByteArray>
#include <QDir>
#include <QString>

// Bytes written as a hex string with optional blanks, e.g. "15 03 00 00 00".
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A temporary folder below the test run's folder (TALBRIX_TEST_TMP when set).
inline QString TestTempRoot()
{
    const QString root = qEnvironmentVariable("TALBRIX_TEST_TMP");
    return root.isEmpty() ? QDir::tempPath() : root;
}
