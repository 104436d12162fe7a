/*
 * Copies the message piece by piece, putting an ellipsis in place of each match of the path
 * pattern.
 */
#include "RemoteErrorText.h"

#include <QRegularExpression>

QString RemoteErrorText(const QString& message)
{
    static const QRegularExpression path(
        QStringLiteral(R"((?<![^\s"'(\[=])~?/[^\s"')\]]*(?: [^\s/"'()\[\]]*/[^\s"')\]]*)*)"));
    QString text;
    qsizetype from = 0;
    for (auto it = path.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringView found = match.capturedView();
        qsizetype kept = 0;
        // The pattern takes trailing punctuation along, so it is counted here and put back: "open
        // /srv/a.txt: denied" becomes "open …: denied".
        while (kept < found.size() && QStringView(u":,;.").contains(found[found.size() - 1 - kept]))
            ++kept;
        text += QStringView(message).mid(from, match.capturedStart() - from);
        text += QStringLiteral("…");
        text += found.right(kept);
        from = match.capturedEnd();
    }
    text += QStringView(message).mid(from);
    return text;
}
