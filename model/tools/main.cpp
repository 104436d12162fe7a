// talbrix-catalog: builds catalogue files from their text sources and prints any object-list file
// as readable text.
//
//   talbrix-catalog build <source.txt> <file.cdb>
//   talbrix-catalog dump <file>
//   talbrix-catalog set-common-files <folder>   (only when the registry holds no folder yet)
//   talbrix-catalog set-postal-codes <cplz.cdb> (into the article database the machine's settings
//                                                name, through the registered article database server)
#include "CatalogueSource.h"
#include "LibrarySettings.h"
#include "NumericLocale.h"
#include "ObjectListDump.h"
#include "PLZListe.h"
#include "Registry.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {
int Usage(QTextStream& err)
{
    err << "usage: talbrix-catalog build <source> <catalogue file>\n"
           "       talbrix-catalog dump <object-list file>\n"
           "       talbrix-catalog set-common-files <folder>\n"
           "       talbrix-catalog set-postal-codes <postal-code file>\n";
    return 2;
}

// The installation's common files folder, unless the machine already names one.
int SetCommonFiles(const QString& Folder, QTextStream& out, QTextStream& err)
{
    TRegistry machine(HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true)) {
        err << "cannot open the registry\n";
        return 1;
    }
    const QString current = machine.ReadString(QStringLiteral("CommonFilesDir"));
    if (!current.isEmpty()) {
        out << "common files folder stays " << current << '\n';
        return 0;
    }
    if (!machine.WriteString(QStringLiteral("CommonFilesDir"), Folder)) {
        err << "cannot write the registry\n";
        return 1;
    }
    out << "common files folder: " << Folder << '\n';
    return 0;
}
// The postal-code list of a catalogue file into the article database, which the planner reads it
// from when it does not run locally; the server makes the table when it has none.
int SetPostalCodes(const QString& File, QTextStream& out, QTextStream& err)
{
    UniObject::ErrorsAsMessage = false;
    try {
        TPLZList list;
        if (!list.LoadFrom_File(File, QString(), false)) {
            err << File << ": no postal-code list\n";
            return 1;
        }
        if (!list.Save(false)) {
            err << File << ": the list cannot be packed\n";
            return 1;
        }
        out << list.Count() << " postal-code areas written to the article database\n";
        return 0;
    } catch (const Exception& e) {
        err << File << ": " << e.Message() << '\n';
        return 1;
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    NumericLocale::UseCNumbers();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("build")) {
        QString error;
        if (!CatalogueSource::Build(args[1], args[2], error)) {
            err << args[1] << ": " << error << '\n';
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("dump")) {
        QString text;
        QString error;
        if (!ObjectListDump::DumpFile(args[1], text, error)) {
            err << error << '\n';
            return 1;
        }
        out << text;
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("set-common-files"))
        return SetCommonFiles(args[1], out, err);
    if (args.size() == 2 && args[0] == QLatin1String("set-postal-codes"))
        return SetPostalCodes(args[1], out, err);
    return Usage(err);
}
