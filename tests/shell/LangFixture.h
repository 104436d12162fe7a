#pragma once

// Fills a text list from the language server's table files, so the dialog shows the texts a user
// of that language sees.

#include "LangList.h"

#include <QFile>
#include <QString>

inline void LoadLangTable(TLangList& List, const QString& FileName)
{
    QFile file(QStringLiteral(TALBRIX_LANG_DIR "/") + FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype first = line.indexOf(QLatin1Char('"'));
        const qsizetype last = line.lastIndexOf(QLatin1Char('"'));
        if (first < 0 || last <= first)
            continue;
        bool ok = false;
        const int id = line.left(first).trimmed().toInt(&ok);
        if (ok)
            List.addRes(id, line.mid(first + 1, last - first - 1));
    }
}
