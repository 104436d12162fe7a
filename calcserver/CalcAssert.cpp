/*
 * Turns a failed check into an EAssertionFailed, with DefaultText for a null or empty text and the
 * file name without its path.
 */
#include "CalcAssert.h"

#include <QFileInfo>

namespace CalcAssert {
void Fail(const char* Text, std::source_location Where)
{
    const QString text =
        Text != nullptr && *Text != '\0' ? QString::fromUtf8(Text) : QString::fromUtf8(DefaultText);
    const QString file = QFileInfo(QString::fromUtf8(Where.file_name())).fileName();
    throw EAssertionFailed(QStringLiteral("%1 (%2, Zeile %3)").arg(text, file).arg(Where.line()));
}
} // namespace CalcAssert
