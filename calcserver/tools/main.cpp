// talbrix-sampleprojects <folder>: writes the sample projects into the folder (data/projects).
#include "Exception.h"
#include "NumericLocale.h"
#include "SampleProjects.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Comes after the QCoreApplication constructor, which on Unix takes over the environment's
    // locale.
    NumericLocale::UseCNumbers();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: talbrix-sampleprojects <folder>\n");
        return 2;
    }
    QString error;
    bool written = false;
    // WriteAll returns false for a folder or file it cannot write, but lets an Exception from
    // building the samples through; both end in exit code 1.
    try {
        written = SampleProjects::WriteAll(args[1], error);
    } catch (const Exception& e) {
        error = e.Message();
    }
    if (!written) {
        std::fprintf(stderr, "talbrix-sampleprojects: cannot write %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
