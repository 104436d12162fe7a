// Sets up the credential that lets callers through the gateway change the article tables:
//   talbrix-credential            generates one, keeps its hash and prints it once on stdout
//   talbrix-credential --stdin    takes one from standard input (refused, saying why, when a guesser
//                                 would find it: below 128 bits once repeats, sequences and common
//                                 passwords count as one character each)
//   talbrix-credential --remove   no remote writes any more
// Run it as the user the gateway runs as, so that it writes that user's registry.
#include "Exception.h"
#include "NumericLocale.h"
#include "WriteCredential.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        if (args.isEmpty()) {
            const QString credential = WriteCredential::Generate();
            WriteCredential::Store(credential);
            std::printf("%s\n", qPrintable(credential));
            return 0;
        }
        if (args == QStringList{QStringLiteral("--stdin")}) {
            QFile input;
            if (!input.open(stdin, QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Standard input cannot be read"));
            // At most one line; its line break is not part of the credential.
            QByteArray line = input.readLine(4096);
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            WriteCredential::Store(QString::fromUtf8(line));
            return 0;
        }
        if (args == QStringList{QStringLiteral("--remove")}) {
            WriteCredential::Remove();
            return 0;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "talbrix-credential: %s\n", qPrintable(e.Message()));
        return 1;
    }
    std::fprintf(stderr, "usage: talbrix-credential [--stdin | --remove]\n");
    return 2;
}
