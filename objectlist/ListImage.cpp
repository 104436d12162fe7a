/*
 * Writes a tree of lists and objects as a binary image and reads one back. List and object records
 * call each other for nested lists, on the writing side as on the reading side, and both sides
 * must keep the same field order. The version passed down decides which fields exist and how wide
 * they are. ReadImage unpacks the stream, has the header checked and then the records read.
 * Failures in the records travel up as exceptions; each list on the way is emptied, and
 * ReadHeaderAndList finally shows or rethrows them according to ErrorsAsMessage.
 */
#include "ListImage.h"

#include "BlockArena.h"
#include "CallBudget.h"
#include "FailureText.h"
#include "Packing.h"
#include "StreamText.h"

#include <algorithm>
#include <new>

using namespace UniObject;

namespace ListImage {
namespace {
// A failure that an inner reader has already shown in message mode: the outer readers pass it on
// without showing anything more.
class EAlreadyReported : public ETravikReadError
{
public:
    using ETravikReadError::ETravikReadError;
};

QString ListFailureText()
{
    return QStringLiteral("Beim Laden des Memory-Streams ist im Travikenabschnitt ein Fehler aufgetreten.");
}
QString ObjectFailureText()
{
    return QStringLiteral("Beim Einlesen des Memory-Streams eines Objektes ist ein Fehler aufgetreten.");
}
QString NotLoadedText()
{
    return QStringLiteral("Die Daten wurden nicht ordnungsgemäß geladen.");
}
QString DepthText()
{
    return QStringLiteral("Die Objektliste ist tiefer als %1 Ebenen verschachtelt.").arg(MaxListDepth);
}

// Sets a list's status and returns it to lsReady on every way out.
class TStatusScope
{
public:
    TStatusScope(TUniversalList& List, TTravikStatus Status)
        : FList(List)
    {
        FList.SetListStatus(Status);
    }
    ~TStatusScope() { FList.SetListStatus(lsReady); }
    TStatusScope(const TStatusScope&) = delete;
    TStatusScope& operator=(const TStatusScope&) = delete;

private:
    TUniversalList& FList;
};

// The property list readers show and swallow their failures in message mode; a new error message
// during one of them means the object could not be read.
void CheckNoNewErrors(unsigned ErrorsBefore)
{
    // The count belongs to this thread, and any change of it counts as a failure. EAlreadyReported
    // then lets the outer readers give up without a second message.
    if (ShownErrorCount() != ErrorsBefore)
        throw EAlreadyReported(ObjectFailureText());
}

void SkipLegacyBlock(TMemoryStream& Stream, int Version)
{
    // Entries are 13 bytes wide above version 7 and 9 bytes up to it, so 3 entries at version 9
    // skip 39 bytes. The product is formed in 64 bits because a large count times 13 can exceed
    // 32.
    const std::int32_t count = Stream.ReadCount(Version > 7 ? 13 : 9);
    Stream.SetPosition(Stream.Position() + qint64(count) * (Version > 7 ? 13 : 9));
}

// The fields carry no tags or lengths, so each read must take exactly the bytes WriteObjectRecord
// wrote for this version; one wrong width shifts everything after it. Fields an older version
// lacks are set to 0.
void ReadObjectFields(TMemoryStream& Stream, TUniversalObject& Object, int Version)
{
    QString name;
    ReadStringFromStream(Stream, Version, name);
    Object.SetName(name);
    Object.SetID(Stream.ReadInt32());
    Object.SetID2(Stream.ReadByte());
    Object.SetTypID(Stream.ReadInt32());
    Object.SetSortOrder(Version >= 3 ? Stream.ReadInt32() : 0);
    Object.SetObjectStatus_AsInteger(Version >= 9 ? Stream.ReadInt32() : 0);
    Object.SetImageIndex(Stream.ReadUInt16());
    Object.SetSelectedIndex(Stream.ReadUInt16());
    Object.SetLastUpdate(Stream.ReadDouble());
    Object.SetUpdateNr(Stream.ReadInt16());
    Object.SetSecurityValue(Stream.ReadInt32());
    Object.SetZuordnungNr(Stream.ReadInt32());
    const std::int32_t statusDef = Version >= 15 ? Stream.ReadInt32() : Stream.ReadByte();
    Object.SetParentID(Stream.ReadInt32());
    Object.SetParentID2(Stream.ReadByte());
    // The setters above mark the object changed; the stored status bits replace that.
    Object.SetStatusDef_AsInteger(statusDef);
    const std::uint8_t serverInfo = Stream.ReadByte();
    // Sets of server informations hold one bit per known value.
    if (serverInfo > siLocalAlreadyExisting)
        RaiseStreamFormatError();
    Object.SetServerInfo(static_cast<TServerInfo>(serverInfo));
}

// Sections are optional but come in a fixed order. Each branch consumes its section and reads the
// next marker, so one pass of tests is enough. An object with only a property list fails the first
// two tests, loads the list, and then holds its end marker, which matches none of the rest.
void ReadObjectSections(TMemoryStream& Stream, TUniversalObject& Object, int Version, int Depth)
{
    const unsigned errorsBefore = ShownErrorCount();
    std::uint8_t marker = Stream.ReadByte();
    if (marker == imRefList) {
        // References and short properties are both a TPropertyList_Short. The imRefList byte in
        // front of the list's own start marker tells them apart.
        if (Stream.ReadByte() != pmShortPropertyListStart)
            RaiseStreamFormatError();
        auto refs = std::make_unique<TPropertyList_Short>(&Object);
        refs->LoadFrom_Stream(Stream, Version);
        Object.SetRefs(std::move(refs));
        CheckNoNewErrors(errorsBefore);
        marker = Stream.ReadByte();
    }
    if (marker == imListStart) {
        // Tested before the child list is created, and bounds the recursion. The root list has
        // depth 0, so a list at depth MaxListDepth is still read, the same limit WriteListRecord
        // applies.
        if (Depth + 1 > MaxListDepth)
            throw ETravikReadError(DepthText());
        ReadListRecord(Stream, *Object.PrepareChildList(), Version, Depth + 1);
        marker = Stream.ReadByte();
    }
    if (marker == pmPropertyListStart) {
        Object.PreparePropertyList()->LoadFrom_Stream(Stream, Version);
        CheckNoNewErrors(errorsBefore);
        marker = Stream.ReadByte();
    }
    if (marker == pmShortPropertyListStart) {
        Object.PreparePropertyListShort()->LoadFrom_Stream(Stream, Version);
        CheckNoNewErrors(errorsBefore);
        marker = Stream.ReadByte();
    }
    if (marker == imLegacyToDoList)
        throw ETravikReadError(QStringLiteral("ToDoListe wird nicht mehr unterstützt!"));
    if (marker == imLegacyTerminList)
        throw ETravikReadError(QStringLiteral("TerminListe wird nicht mehr unterstützt!"));
    if (marker == imLegacyBlock) {
        SkipLegacyBlock(Stream, Version);
        // The end marker follows; as after every other section it is consumed untested.
        Stream.ReadByte();
    }
}

// Twelve bytes: lead byte, magic, password flag, password check value and version. Flag and check
// value must be zero, because ReadHeaderAndList refuses an image with any other value there.
void WriteHeader(TMemoryStream& Stream, int Version)
{
    Stream.WriteByte(LeadByte);
    Stream.WriteUInt32(Magic);
    Stream.WriteByte(0);
    Stream.WriteInt32(0);
    Stream.WriteInt16(static_cast<std::int16_t>(Version));
}

// Reports a refused image in the library's error mode and answers its code.
template <class E> TLoadResult Refuse(TLoadResult Code, const QString& Text)
{
    // Returns only in message mode; otherwise the exception leaves from here and the caller gets
    // no code.
    ReportFailure<E>(Text);
    return Code;
}

// Each size test comes before the reads it covers, so a cut-off header gets its own result code: 5
// bytes for lead byte and magic, 5 for flag and check value, 2 for the version. List is not
// emptied first; the records read are added to it.
TLoadResult ReadHeaderAndList(TUniversalList& List, TMemoryStream& Stream, const QString& Passwort,
                              int& StreamVersion)
{
    Stream.SetPosition(0);
    if (Stream.Size() < 5) {
        return Refuse<ETravikReadError>(lrNoImage,
                                        QStringLiteral("Diese Datei ist keine gültige UniversalListe !"));
    }
    Stream.ReadByte(); // the lead byte is not tested
    if (Stream.ReadUInt32() != Magic) {
        return Refuse<ETravikReadError>(lrNoImage,
                                        QStringLiteral("Diese Datei ist keine gültige UniversalListe !"));
    }
    if (Stream.Remaining() < 5)
        return Refuse<ETravikReadError>(lrNoListRecord,
                                        QStringLiteral("Die zu öffnende Datei ist keine gültige Travike!"));
    const std::uint8_t passwordFlag = Stream.ReadByte();
    const std::int32_t passwordCheck = Stream.ReadInt32();
    // Protected images cannot be deciphered, so any password on either side is a mismatch.
    if (passwordFlag != 0 || passwordCheck != 0 || !Passwort.isEmpty())
        return Refuse<ETravikReadError>(lrWrongPassword,
                                        QStringLiteral("Das angegebene Passwort ist falsch!"));
    if (Stream.Remaining() < 2)
        return Refuse<ETravikReadError>(lrNoListRecord,
                                        QStringLiteral("Die zu öffnende Datei ist keine gültige Travike!"));
    const int version = Stream.ReadInt16();
    // Set before the version is judged, so the caller learns the number of a refused image too.
    StreamVersion = version;
    if (version < MinReadVersion) {
        return Refuse<ETravikReadError>(lrOlderVersion, OlderVersionText(version));
    }
    if (version > CurrentSaveVersion) {
        return Refuse<ETravikVersionError>(
            lrNewerVersion,
            QStringLiteral("Die zu öffnende Travik-Datei (Version: %1) hat ein nicht bekanntes "
                           "Format (MaxVersion: %2).\r\nDie Datei wird nicht eingelesen.")
                .arg(version)
                .arg(CurrentSaveVersion));
    }
    // The start marker is consumed here, as in ReadObjectSections, because ReadListRecord begins
    // behind it.
    if (Stream.Remaining() < 1 || Stream.ReadByte() != imListStart)
        return Refuse<ETravikReadError>(lrNoListRecord,
                                        QStringLiteral("Die zu öffnende Datei ist keine gültige Travike!"));

    const unsigned errorsBefore = ShownErrorCount();
    // The records, lists and values of the image are cut from pages in reading order.
    TBlockArenaScope arena;
    try {
        ReadListRecord(Stream, List, version, 0);
        // Catches a message that was shown during the read without any exception following it.
        CheckNoNewErrors(errorsBefore);
    } catch (const EAlreadyReported&) {
        // This handler has to stand before the one for std::exception, which would show a second
        // message. Every handler empties the list, so no half-read content remains whichever way
        // the read ends.
        List.Clear();
        return lrReadFailed;
    } catch (const ECallBudgetExceeded&) {
        List.Clear();
        throw;
    } catch (const std::exception& e) {
        List.Clear();
        if (!ErrorsAsMessage)
            throw;
        ShowLibraryMessage(FailureText(e) + LineBreak() + NotLoadedText(), mtError, {mbOK}, 0);
        return lrReadFailed;
    }
    return lrRead;
}
} // namespace

QString BusyText()
{
    return QStringLiteral("Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!");
}

QString LineBreak()
{
    return QStringLiteral("\r\n");
}

QString OlderVersionText(int Version)
{
    return QStringLiteral("Die zu öffnende Travik-Datei (Version: %1) hat ein älteres Format als benötigt "
                          "wird (Version: %2).\r\nDie Datei wird nicht eingelesen.")
        .arg(Version)
        .arg(CurrentSaveVersion);
}

void WriteListRecord(TMemoryStream& Stream, TUniversalList& List, int Version, int Depth)
{
    // Thrown before the status changes or a byte of this record is written.
    if (Depth > MaxListDepth)
        throw ETravikWriteError(DepthText());
    TStatusScope saving(List, lsSaving);
    Stream.WriteByte(imListStart);
    Stream.WriteDouble(List.GetLastUpdate());
    Stream.WriteInt16(List.GetUpdateNr());
    Stream.WriteByte(List.GetSuperProtection() ? 1 : 0);
    Stream.WriteInt32(List.GetZuordnungNr());
    Stream.WriteInt32(List.Count());
    for (TUniversalObject* item : List) {
        // Packing a call's answer ends when the call's time is up.
        CallBudget::Check();
        WriteObjectRecord(Stream, *item, Version, Depth);
    }
    Stream.WriteByte(imListEnd);
}

void WriteObjectRecord(TMemoryStream& Stream, TUniversalObject& Object, int Version, int Depth)
{
    Stream.WriteByte(imObjectStart);
    WriteStringToStream(Stream, Object.GetName(), Version);
    Stream.WriteInt32(Object.GetID());
    Stream.WriteByte(Object.GetID2());
    Stream.WriteInt32(Object.GetTypID());
    if (Version >= 3)
        Stream.WriteInt32(Object.GetSortOrder());
    if (Version >= 9)
        Stream.WriteInt32(Object.GetObjectStatus_AsInteger());
    Stream.WriteUInt16(Object.GetImageIndex());
    Stream.WriteUInt16(Object.GetSelectedIndex());
    Stream.WriteDouble(Object.GetLastUpdate());
    Stream.WriteInt16(Object.GetUpdateNr());
    Stream.WriteInt32(Object.GetSecurityValue());
    Stream.WriteInt32(Object.GetZuordnungNr());
    // Below version 15 only the low eight bits are stored: 0x0105 becomes 0x05.
    if (Version >= 15)
        Stream.WriteInt32(Object.GetStatusDef_AsInteger());
    else
        Stream.WriteByte(static_cast<std::uint8_t>(Object.GetStatusDef_AsInteger()));
    Stream.WriteInt32(Object.GetParentID());
    Stream.WriteByte(Object.GetParentID2());
    Stream.WriteByte(Object.GetServerInfo());
    // The order of these sections must match the tests in ReadObjectSections, which does not look
    // back for an earlier one. A missing section leaves no byte, while a child list that exists
    // but is empty is still written.
    if (TPropertyList_Short* refs = Object.Refs()) {
        Stream.WriteByte(imRefList);
        refs->SaveTo_Stream(Stream, Version);
    }
    if (TUniversalList* children = Object.ChildList())
        WriteListRecord(Stream, *children, Version, Depth + 1);
    if (TPropertyList* props = Object.Props())
        props->SaveTo_Stream(Stream, Version);
    if (TPropertyList_Short* shortProps = Object.ShortProps())
        shortProps->SaveTo_Stream(Stream, Version);
    Stream.WriteByte(imObjectEnd);
}

void ReadListRecord(TMemoryStream& Stream, TUniversalList& List, int Version, int Depth)
{
    // Stands outside the try block, so the list is still lsLoading while a handler empties it.
    TStatusScope loading(List, lsLoading);
    try {
        List.SetLastUpdate(Stream.ReadDouble());
        List.SetUpdateNr(Stream.ReadInt16());
        List.SetSuperProtection(Stream.ReadByte() != 0);
        List.SetZuordnungNr(Stream.ReadInt32());
        // The count is not trusted: the list grows as its records come. Room reserved by it, each
        // list as much as the rest of the stream could hold, took gigabytes for a small image of
        // many lists that stated billions.
        Stream.ReadInt32();
        for (;;) {
            const std::uint8_t marker = Stream.ReadByte();
            if (marker == imListEnd)
                break;
            if (marker != imObjectStart)
                continue;
            // Reading a call's request ends when the call's time is up.
            CallBudget::Check();
            // The item joins the list before it is filled, so a failure leaves a half-read one
            // behind; that is why the handlers below clear the list.
            TUniversalObject* item = List.NewItem(0, 0, 0, QString());
            ReadObjectRecord(Stream, *item, Version, Depth);
        }
    } catch (const EAlreadyReported&) {
        // Must precede the ETravikError handler: EAlreadyReported derives from it and would be
        // rewrapped as a plain ETravikReadError, which the top level shows again.
        List.Clear();
        throw;
    } catch (const ECallBudgetExceeded&) {
        List.Clear();
        throw;
    } catch (const ETravikError& e) {
        List.Clear();
        throw ETravikReadError(e.Message());
    } catch (const std::exception&) {
        // A foreign exception inside an object arrives here already as an ETravikReadError with
        // the object's text, so this text stands for failures in the list's own part.
        List.Clear();
        throw ETravikReadError(ListFailureText());
    }
}

void ReadObjectRecord(TMemoryStream& Stream, TUniversalObject& Object, int Version, int Depth)
{
    // Nothing is cleaned up here, as the object belongs to the list that ReadListRecord empties.
    // Library errors keep their message but become ETravikReadError; other exceptions get the
    // general text.
    try {
        ReadObjectFields(Stream, Object, Version);
        ReadObjectSections(Stream, Object, Version, Depth);
    } catch (const EAlreadyReported&) {
        throw;
    } catch (const ECallBudgetExceeded&) {
        throw;
    } catch (const ETravikError& e) {
        throw ETravikReadError(e.Message());
    } catch (const std::exception&) {
        throw ETravikReadError(ObjectFailureText());
    }
}

// Version goes into the header as given: 0 is not replaced and no range is tested here, so the
// caller has to settle it first, as CheckSaveVersion does.
QByteArray WriteImage(TUniversalList& List, int Version)
{
    TMemoryStream stream;
    stream.Reserve(std::max(List.GetSaveSize(), 0) + 10);
    WriteHeader(stream, Version);
    WriteListRecord(stream, List, Version, 0);
    return std::move(stream.Bytes());
}

TLoadResult ReadImage(TUniversalList& List, TMemoryStream& Stream, const QString& Passwort,
                      int& StreamVersion)
{
    // Stays 0 when unpacking fails or the header is refused before its version is read.
    StreamVersion = 0;
    try {
        Packing::Unpack(Stream, Passwort);
    } catch (const ETravikReadError& e) {
        // A damaged packed image is a failed read, not a success with an empty list.
        if (!ErrorsAsMessage)
            throw;
        // List has not been touched yet, so it keeps its content here, unlike after a failure in
        // the records.
        ShowLibraryMessage(e.Message() + LineBreak() + NotLoadedText(), mtError, {mbOK}, 0);
        return lrReadFailed;
    }
    return ReadHeaderAndList(List, Stream, Passwort, StreamVersion);
}
} // namespace ListImage
