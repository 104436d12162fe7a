// The carriers of the byte image: files, a caller's memory stream and packages.
#include "ListImage.h"

#include "FailureText.h"
#include "Packing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

using namespace UniObject;
using namespace ListImage;

namespace {
QString PasswordRefusedText()
{
    return QStringLiteral("Das Speichern mit einem Passwort wird nicht unterstützt.");
}

// Keeps a list's status for the length of a read or write and returns it to lsReady on every way
// out.
class TBusyScope
{
public:
    // Construct it after the busy checks, because it overwrites whatever status the list has at
    // that moment.
    TBusyScope(TUniversalList& List, TTravikStatus Status)
        : FList(List)
    {
        FList.SetListStatus(Status);
    }
    // Sets lsReady rather than the status found at construction, so a scope nested in another on
    // the same list would end the outer one's busy state too early.
    ~TBusyScope() { FList.SetListStatus(lsReady); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    TUniversalList& FList;
};

// The checks every writer makes before it starts; false after reporting the refusal.
bool MayWrite(const TUniversalList& List, const QString& Passwort, int& Version)
{
    // The busy check comes first, so a list that is being saved reports that even when a password
    // was given as well.
    if (List.ListStatus() == lsSaving) {
        ReportFailure<ETravikWriteError>(BusyText());
        return false;
    }
    if (!Passwort.isEmpty()) {
        ReportFailure<ETravikWriteError>(PasswordRefusedText());
        return false;
    }
    // Version is a reference: callers pass a local copy of SaveToVersion and then write with that
    // same variable, so the value this check leaves there is the one used.
    return CheckSaveVersion(Version);
}

// Reading empties the list before it fills it, so a read started during a save or another load
// would take the objects away from the running one.
bool IsBusyForReading(const TUniversalList& List)
{
    return List.ListStatus() == lsSaving || List.ListStatus() == lsLoading;
}

// The image as the writer delivers it: raw, then packed when asked. The list keeps lsSaving until
// the caller's scope ends, although its record returns it to lsReady.
QByteArray BuildImage(TUniversalList& List, int Version, bool UsePacker)
{
    QByteArray image = WriteImage(List, Version);
    List.SetListStatus(lsSaving);
    // Packing failures are raised whatever the error mode says.
    return Packing::Pack(image, UsePacker, QString());
}

void WriteFile(const QString& FileName, const QByteArray& Image)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed open,
    // write or commit leaves an existing file as it was. A short write counts as a failure too.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Image) != Image.size() || !file.commit())
        throw EStreamError(file.errorString());
}
} // namespace

bool TUniversalList::SaveTo_File(const QString& FileName, bool UsePacker, const QString& Passwort,
                                 bool SaveFileName, int SaveToVersion)
{
    // MayWrite tests this again; testing it here first makes a busy list with an empty file name
    // report the busy state, not the name.
    if (FListStatus == lsSaving) {
        ReportFailure<ETravikWriteError>(BusyText());
        return false;
    }
    if (FileName.isEmpty()) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!"));
        return false;
    }
    int version = SaveToVersion;
    if (!MayWrite(*this, Passwort, version))
        return false;
    // Tested before the folder is made and FFileName is set, so this refusal changes neither.
    if (IsReadOnlyFile(FileName)) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral(
                "Die Datei >%1< ist schreibgeschützt vorhanden und kann nicht überschrieben werden.")
                .arg(FileName));
        return false;
    }
    // A folder that cannot be made shows up as the failure of the write below.
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    // Stored before anything is written, so the name stays the target of SaveTo_DefaultFile even
    // if the write below fails.
    if (SaveFileName)
        FFileName = FileName;

    // Starts only after the refusals above: on a list that is already saving, the scope's end
    // would set lsReady in the middle of the outer save.
    TBusyScope saving(*this, lsSaving);
    QByteArray image;
    try {
        image = WriteImage(*this, version);
        // Packing, the callback and the file write still belong to the save, so the status is set
        // again after WriteImage.
        FListStatus = lsSaving;
    } catch (const std::exception& e) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral(
                "Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei %1 gespeichert.")
                .arg(FileName)
            + LineBreak() + FailureText(e));
        return false;
    }
    // Stands outside both try blocks, so a packing failure leaves as it was raised, without the
    // file text around it. The target file has not been touched by then.
    image = Packing::Pack(image, UsePacker, QString());
    try {
        // The image is complete here, so changes the callback makes to the list do not reach this
        // file. A std::exception from it stops the write and is reported like a write failure.
        if (BeforeDirectSaveToFile)
            BeforeDirectSaveToFile(this);
        WriteFile(FileName, image);
    } catch (const std::exception& e) {
        ReportFailure<ETravikWriteError>(
            QStringLiteral(
                "Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei %1 gespeichert.")
                .arg(FileName)
            + LineBreak() + FailureText(e));
        return false;
    }
    return true;
}

// Climbs from a child list through its parent object to the list above until a list has no parent
// object; that list's FFileName is the target and its whole content is saved. False stands for a
// missing name, a missing owner list and a failed save alike.
bool TUniversalList::SaveTo_DefaultFile(bool UsePacker, const QString& Passwort)
{
    try {
        if (FParentObject) {
            TUniversalList* ownerList = FParentObject->GetParentList();
            // The comparison with this stops an endless recursion when the parent object names
            // this very list as its own.
            return ownerList && ownerList != this && ownerList->SaveTo_DefaultFile(UsePacker, Passwort);
        }
        // Returns quietly, whereas SaveTo_File would report an empty name as a failure.
        if (FFileName.isEmpty())
            return false;
        return SaveTo_File(FFileName, UsePacker, Passwort, false, 0);
    } catch (const std::exception&) {
        return false;
    }
}

bool TUniversalList::SaveTo_ExternMemoryStream(TMemoryStream& ExternStream, bool UsePacker,
                                               const QString& Passwort, int SaveToVersion)
{
    int version = SaveToVersion;
    if (!MayWrite(*this, Passwort, version))
        return false;
    TBusyScope saving(*this, lsSaving);
    // Cleared after the checks: a refused save leaves the caller's bytes alone, a failed one
    // leaves the stream empty.
    ExternStream.Clear();
    try {
        // Asks for the raw image, so that the packing asked for by UsePacker runs after the try
        // block and its failures are not turned into the text below.
        ExternStream.Bytes() = BuildImage(*this, version, false);
        ExternStream.SetPosition(ExternStream.Size());
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Die Daten der Universalliste wurden nicht ordnungsgemäß in den "
                                            "externen MemoryStream gespeichert.");
        // The cause is left out when errors are shown as messages and appended otherwise.
        ReportFailure<ETravikWriteError>(ErrorsAsMessage ? text : text + LineBreak() + FailureText(e));
        return false;
    }
    Packing::Pack(ExternStream, UsePacker, QString());
    return true;
}

// The result of SaveTo_OleVariantEx is dropped, so a refusal shows only as an empty array.
QByteArray TUniversalList::SaveTo_OleVariant(bool UsePacker, const QString& Passwort, int SaveToVersion)
{
    QByteArray package;
    SaveTo_OleVariantEx(package, UsePacker, Passwort, SaveToVersion);
    return package;
}

// OleVarList is assigned once the image is finished, so it keeps its old value after a refusal or
// an exception.
bool TUniversalList::SaveTo_OleVariantEx(QByteArray& OleVarList, bool UsePacker, const QString& Passwort,
                                         int SaveToVersion)
{
    int version = SaveToVersion;
    if (!MayWrite(*this, Passwort, version))
        return false;
    TBusyScope saving(*this, lsSaving);
    // Failures reach the caller unchanged in both error modes.
    OleVarList = BuildImage(*this, version, UsePacker);
    return true;
}

bool TUniversalList::LoadFrom_File(const QString& FileName, const QString& Passwort, bool SaveFileName)
{
    int streamVersion = 0;
    return LoadFrom_FileEx(FileName, Passwort, streamVersion, SaveFileName);
}

// A missing file or a busy list is refused before Clear, so the old content survives. From Clear
// on, a failure no longer brings it back.
bool TUniversalList::LoadFrom_FileEx(const QString& FileName, const QString& Passwort, int& StreamVersion,
                                     bool SaveFileName)
{
    StreamVersion = 0;
    if (!QFileInfo(FileName).isFile()) {
        ReportFailure<ETravikReadError>(QStringLiteral("Die Datei >%1< wurde nicht gefunden!").arg(FileName));
        return false;
    }
    if (IsBusyForReading(*this)) {
        ReportFailure<ETravikReadError>(BusyText());
        return false;
    }
    if (SaveFileName)
        FFileName = FileName;
    TBusyScope loading(*this, lsLoading);
    Clear();
    TMemoryStream stream;
    {
        QFile file(FileName);
        QByteArray bytes;
        bool ok = file.open(QIODevice::ReadOnly);
        if (ok) {
            bytes = file.readAll();
            // readAll has no error result of its own and may return an empty or partial array, so
            // the file's error state decides.
            ok = file.error() == QFileDevice::NoError;
        }
        if (!ok) {
            ReportFailure<ETravikReadError>(
                QStringLiteral("Die Daten der Datei >%1< wurden nicht ordnungsgemäß geladen.").arg(FileName)
                + LineBreak() + file.errorString());
            return false;
        }
        stream.Bytes() = std::move(bytes);
    }
    return ReadImage(*this, stream, Passwort, StreamVersion) == lrRead;
}

bool TUniversalList::LoadFrom_ExternMemoryStream(TMemoryStream& ExternStream, const QString& Passwort,
                                                 bool ModifyStreamAllowed)
{
    if (IsBusyForReading(*this)) {
        ReportFailure<ETravikReadError>(BusyText());
        return false;
    }
    TBusyScope loading(*this, lsLoading);
    Clear();
    int streamVersion = 0;
    // Reads directly from the caller's stream when it may be changed; otherwise a second stream
    // with its bytes is used, and the caller's stays as it is.
    if (ModifyStreamAllowed)
        return ReadImage(*this, ExternStream, Passwort, streamVersion) == lrRead;
    TMemoryStream copy(ExternStream.Bytes());
    return ReadImage(*this, copy, Passwort, streamVersion) == lrRead;
}

int TUniversalList::LoadFrom_OleVariant(const QByteArray& OleVarArray, const QString& Passwort)
{
    TBusyScope loading(*this, lsLoading);
    Clear();
    TMemoryStream stream(OleVarArray);
    int streamVersion = 0;
    // Hands on ReadImage's result code itself, where the other loaders reduce it to a comparison
    // with lrRead.
    return ReadImage(*this, stream, Passwort, streamVersion);
}

// Reads the raw bytes without parsing them or changing this list. ErrorCode is -1 for a missing
// file or a busy list, -2 for a failed open or read and 0 for success. An empty file also gives an
// empty array, so only the code tells it from a failure.
QByteArray TUniversalList::CopyTravikFile_ToOleVariant(const QString& FileName, int& ErrorCode) const
{
    if (!QFileInfo(FileName).isFile() || IsBusyForReading(*this)) {
        ErrorCode = -1;
        return {};
    }
    QFile file(FileName);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        ErrorCode = -2;
        return {};
    }
    ErrorCode = 0;
    return bytes;
}
