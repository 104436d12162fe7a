// Registers or unregisters server libraries in the emulated registry:
//   talbrix-regsvr [-u] library...
#include "ComServer.h"
#include "NumericLocale.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    // Registering loads each library, and the planner control brings the web engine, which wants
    // the GL contexts shared before the application exists (it warns otherwise).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    QStringList args = QCoreApplication::arguments().mid(1);
    bool doRegister = true;
    if (!args.isEmpty() && (args.front() == QLatin1String("-u") || args.front() == QLatin1String("/u"))) {
        doRegister = false;
        args.removeFirst();
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: talbrix-regsvr [-u] library...\n");
        return 2;
    }
    int failures = 0;
    for (const QString& file : args) {
        const HRESULT hr = ComRegistry::RegisterServerFile(file, doRegister);
        if (SUCCEEDED(hr))
            continue;
        QString message;
        QString source;
        if (!TakeErrorInfo(message, source))
            message = SysErrorMessage(hr);
        std::fprintf(stderr, "talbrix-regsvr: %s: %s (%s)\n", qPrintable(file), qPrintable(message),
                     qPrintable(HResultToString(hr)));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
