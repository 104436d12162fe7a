// The byte image of object lists: exact bytes, version gates, result codes, carriers and damaged
// images.
#include "ListImage.h"
#include "ByteBuilder.h"
#include "FuzzCorpus.h"
#include "FuzzTargets.h"
#include "ListImageTree.h"
#include "Packing.h"
#include "PropertyMultiList.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "SizedStream.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks how a TUniversalList is turned into bytes and read back through memory, streams and
// files. Small builders put the expected images together by hand: Header gives the 12 leading
// bytes, ListRecord wraps the objects, and ObjectFields gives one object's fields, to which a test
// adds sections and the end byte 4. Tests compare these with what Save returns, or feed them whole
// or damaged to the load methods and look at the code, the list left behind and the collected
// messages. UniObject::ErrorsAsMessage switches failures between message plus code and exception;
// like UniObject::PackMode it is shared state, set before the call it is to affect.
const QByteArray HeaderV17 = Hex("01 45ADF44E 00 00000000 1100");

// Builds the header for a chosen version, so that tests can also make versions the writer refuses.
// The numbers are little-endian: the u32 comes out as 45 AD F4 4E and version 17 as 11 00. The u8
// and i32 between magic and version must be 0, or the reader takes the image for
// password-protected.
QByteArray Header(int version)
{
    return ByteBuilder().u8(1).u32(0x4EF4AD45).u8(0).i32(0).i16(version);
}

// A list record of a list whose fields are at their initial values, around the given objects.
ByteBuilder ListRecord(int count, const QByteArray& objects)
{
    ByteBuilder b;
    // Marker 1, last update, update number, protection flag, assignment number and object count
    // take 20 bytes, and the end marker 2 makes 21 for an empty list. The count is written as
    // given and not checked against the objects, so the caller must keep the two in step.
    b.u8(1).f64(36526.0).i16(0).u8(0).i32(0).i32(count).bytes(objects).u8(2);
    return b;
}

// The fields of an object record from the name to the server info, every number 0 except the IDs.
ByteBuilder ObjectFields(const QString& name, int version, int id, int typId)
{
    ByteBuilder b;
    // Marker 3 opens an object; the name follows as an int32 length and its characters, encoded
    // according to the version. Then come ID, ID2 as a single byte, and the type ID. The closing
    // byte 4 is left to the caller, because sections may have to go in before it.
    b.u8(3).str(name, version).i32(id).u8(0).i32(typId);
    // The sort order exists from version 3 on.
    if (version >= 3)
        b.i32(0);
    // The object status exists from version 9 on.
    if (version >= 9)
        b.i32(0);
    // Image index, selected index, last update, update number, security value and assignment
    // number, the same in all versions tested here.
    b.i16(0).i16(0).f64(36526.0).i16(0).i32(0).i32(0);
    // The status field grew from one byte to four with version 15, so everything behind it moves
    // by three bytes in older images.
    if (version >= 15)
        b.i32(0);
    else
        b.u8(0);
    // Parent ID, ParentID2 as one byte, and the server info. The server info is the last byte of
    // the result, which lets a test damage it by position.
    b.i32(0).u8(0).u8(0);
    return b;
}

// An object with every field at a known value, so its record is predictable.
TUniversalObject* PlainItem(TUniversalList& list, const QString& name, int id = 5, int typId = 7)
{
    TUniversalObject* o = list.NewItem(id, 0, typId, name);
    // These setters bring the object to exactly what ObjectFields writes: last update 36526.0, no
    // parents, status 0. Without them a byte-for-byte comparison with the builder would depend on
    // what NewItem fills in.
    o->SetLastUpdate(36526.0);
    o->SetParentID(0);
    o->SetParentID2(0);
    o->SetStatusDef_AsInteger(0);
    return o;
}

// Saves without a password. Version 0 selects the current format, 17, as the empty-list test shows
// by comparing the result with Header(17).
QByteArray Save(TUniversalList& list, int version = 0, bool pack = false)
{
    return list.SaveTo_OleVariant(pack, QString(), version);
}

// Gives each test its own temporary folder, a message collector and the restored pack mode. Tests
// that provoke several failures in a row clear messages.messages in between, because the collected
// texts add up.
class ListImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion leaves SetUp at once, yet TearDown still runs. PackMode is then set
        // from the initial value of savedPackMode, which is why that field has an initializer.
        ASSERT_TRUE(dir.isValid());
        savedPackMode = UniObject::PackMode;
    }
    void TearDown() override { UniObject::PackMode = savedPackMode; }
    QString Path(const QString& name) const { return dir.filePath(name); }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, the same as an empty file. Tests that
        // care about the difference ask QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT inside a helper only ends the helper and marks the test as failed; the calling
        // test goes on. It needs a function returning void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    MessageCollector messages;
    // The XXXXXX part is replaced by a unique name, and the folder is removed with its contents
    // when the fixture is destroyed.
    QTemporaryDir dir{TestTempRoot() + QStringLiteral("/listimage-XXXXXX")};
    TCompressMode savedPackMode = TCompressMode::Fast;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// Exact bytes

TEST_F(ListImageTest, EmptyListIsThirtyThreeBytes)
{
    TUniversalList list;
    const QByteArray image = Save(list);
    // Checked against literal hex first, then against the builders, so a mistake shared by Header
    // and ListRecord would still show up. 12 header bytes and 21 bytes of list record make 33.
    EXPECT_EQ(image, HeaderV17 + Hex("01 00000000C0D5E140 0000 00 00000000 00000000 02"));
    EXPECT_EQ(image.size(), 33);
    EXPECT_EQ(image, Header(17) + ListRecord(0, {}).data());
}

TEST_F(ListImageTest, NameIsUtf16FromVersion17AndOneBytePerCharBefore)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("AB"));
    const QByteArray v17 = Save(list, 17);
    const QByteArray v16 = Save(list, 16);
    EXPECT_EQ(v17, Header(17) + ListRecord(1, ObjectFields("AB", 17, 5, 7).u8(4)).data());
    EXPECT_EQ(v16, Header(16) + ListRecord(1, ObjectFields("AB", 16, 5, 7).u8(4)).data());
    // Offset 33 is the name length: 12 header bytes, 20 bytes of list head and the object marker
    // 3. The length counts characters, not bytes, so it is 2 in both versions although the text
    // takes four bytes here and two in version 16.
    EXPECT_EQ(v17.mid(13 + 20, 8), Hex("02000000 4100 4200"));
    EXPECT_EQ(v16.mid(13 + 20, 6), Hex("02000000 41 42"));
}

TEST_F(ListImageTest, EmptyChildListIsWrittenOnlyWhenItExists)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("ohne"));
    // PrepareChildList creates the child list without putting anything in it. That costs 21 bytes
    // in the image, the size of an empty list record.
    PlainItem(list, QStringLiteral("mit"), 6)->PrepareChildList();
    const QByteArray image = Save(list);
    const QByteArray without = ObjectFields("ohne", 17, 5, 7).u8(4);
    const QByteArray emptyChildList = ListRecord(0, {});
    EXPECT_EQ(emptyChildList.size(), 21);
    const QByteArray with = ObjectFields("mit", 17, 6, 7).bytes(emptyChildList).u8(4);
    EXPECT_EQ(image, Header(17) + ListRecord(2, without + with).data());

    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    // No child list and an empty child list are different states and must stay so after loading; a
    // null check tells them apart, a count alone would not.
    EXPECT_EQ(copy.GetItem(0)->ChildList(), nullptr);
    ASSERT_NE(copy.GetItem(1)->ChildList(), nullptr);
    EXPECT_EQ(copy.GetItem(1)->ChildList()->Count(), 0);
}

TEST_F(ListImageTest, SectionsFollowInTheirFixedOrder)
{
    TUniversalList list;
    TUniversalObject* o = PlainItem(list, QStringLiteral("X"));
    o->SetRefs(std::make_unique<TPropertyList_Short>(o));
    o->PrepareChildList();
    o->PreparePropertyList();
    o->PreparePropertyListShort();
    // Expected order: references (18, then a short list framed by 9 and 10), child list, property
    // list (5 to 6), short property list (9 to 10). References and short properties share the same
    // framing, so only the leading 18 tells them apart.
    const QByteArray sections = ByteBuilder()
                                    .u8(18)
                                    .u8(9)
                                    .i32(0)
                                    .u8(10)
                                    .bytes(ListRecord(0, {}))
                                    .u8(5)
                                    .i32(0)
                                    .u8(6)
                                    .u8(9)
                                    .i32(0)
                                    .u8(10);
    const QByteArray image = Save(list);
    EXPECT_EQ(image, Header(17) + ListRecord(1, ObjectFields("X", 17, 5, 7).bytes(sections).u8(4)).data());
    // The size is added up from its parts: 21 is an empty list record, needed for the outer and
    // for the child list, and 56 is the length of ObjectFields with a one-character version 17
    // name.
    EXPECT_EQ(list.GetSaveSize(), 21 + 1 + 56 + o->Refs()->GetSaveSize() + 21 + o->Props()->GetSaveSize()
                                      + o->ShortProps()->GetSaveSize());

    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(image, QString()), ListImage::lrRead);
    const TUniversalObject* c = copy.GetItem(0);
    EXPECT_NE(c->Refs(), nullptr);
    EXPECT_NE(c->ChildList(), nullptr);
    EXPECT_NE(c->Props(), nullptr);
    EXPECT_NE(c->ShortProps(), nullptr);
    EXPECT_EQ(Save(copy), image);
}

TEST_F(ListImageTest, EveryFieldOfListAndObjectRoundTrips)
{
    TUniversalList list;
    list.SetLastUpdate(45123.5);
    list.SetUpdateNr(-3);
    list.SetSuperProtection(true);
    list.SetZuordnungNr(77);
    // Values are chosen to reach the edges of their fields. 250 and the later 200 do not fit a
    // signed byte, 65535 and 40000 do not fit a signed 16-bit number, and 32767 is the largest
    // that does. A reader that picks the wrong signedness would return, for example, -6 instead of
    // 250.
    TUniversalObject* o = list.NewItem(-12, 250, 9999, QStringLiteral("Dachfläche Süd"));
    o->SetSortOrder(-4);
    o->SetObjectStatus_AsInteger(0x12345678);
    o->SetImageIndex(65535);
    o->SetSelectedIndex(40000);
    o->SetLastUpdate(44000.25);
    o->SetUpdateNr(32767);
    o->SetSecurityValue(-1);
    o->SetZuordnungNr(123456);
    o->SetParentID(-99);
    o->SetParentID2(200);
    o->SetServerInfo(siLocalAlreadyExisting);
    // The top bit is set, so the value only fits an int32 after a cast; the check below casts back
    // to unsigned to compare the bit pattern.
    o->SetStatusDef_AsInteger(static_cast<std::int32_t>(0x80000201u));

    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(Save(list), QString()), ListImage::lrRead);
    EXPECT_EQ(copy.GetLastUpdate(), 45123.5);
    EXPECT_EQ(copy.GetUpdateNr(), -3);
    EXPECT_TRUE(copy.GetSuperProtection());
    EXPECT_EQ(copy.GetZuordnungNr(), 77);
    const TUniversalObject* c = copy.GetItem(0);
    EXPECT_EQ(c->GetName(), QStringLiteral("Dachfläche Süd"));
    EXPECT_EQ(c->GetID(), -12);
    EXPECT_EQ(c->GetID2(), 250);
    EXPECT_EQ(c->GetTypID(), 9999);
    EXPECT_EQ(c->GetSortOrder(), -4);
    EXPECT_EQ(c->GetObjectStatus_AsInteger(), 0x12345678);
    EXPECT_EQ(c->GetImageIndex(), 65535);
    EXPECT_EQ(c->GetSelectedIndex(), 40000);
    EXPECT_EQ(c->GetLastUpdate(), 44000.25);
    EXPECT_EQ(c->GetUpdateNr(), 32767);
    EXPECT_EQ(c->GetSecurityValue(), -1);
    EXPECT_EQ(c->GetZuordnungNr(), 123456);
    EXPECT_EQ(c->GetParentID(), -99);
    EXPECT_EQ(c->GetParentID2(), 200);
    EXPECT_EQ(c->GetServerInfo(), siLocalAlreadyExisting);
    EXPECT_EQ(static_cast<std::uint32_t>(c->GetStatusDef_AsInteger()), 0x80000201u);
    // A loaded object must belong to the list it was loaded into, not to the one that was saved.
    EXPECT_EQ(c->GetParentList(), &copy);
    EXPECT_EQ(copy.ListStatus(), lsReady);
}

// ---------------------------------------------------------------------------------------------
// Older versions

TEST_F(ListImageTest, VersionEightReadsSortOrderButNoObjectStatusAndAOneByteStatusField)
{
    // Written out by hand instead of with ObjectFields, so that the fields carry distinct values
    // and a shift by one field is noticed. The sort order 6 is followed directly by image index 2,
    // since version 8 has no object status.
    ByteBuilder object;
    object.u8(3).str(QStringLiteral("Alt"), 8).i32(3).u8(1).i32(44).i32(6); // sort order from version 3
    object.i16(2).i16(3).f64(40000.0).i16(5).i32(6).i32(7);
    object.u8(0x09); // one-byte status
    object.i32(8).u8(9).u8(1).u8(4);
    TUniversalList list;
    int version = 0;
    const QString path = Path(QStringLiteral("alt.tbs"));
    WriteFile(path, Header(8) + ListRecord(1, object).data());
    // LoadFrom_FileEx also reports the version found in the file, here 8, through its reference
    // parameter.
    ASSERT_TRUE(list.LoadFrom_FileEx(path, QString(), version, false));
    EXPECT_EQ(version, 8);
    ASSERT_EQ(list.Count(), 1);
    const TUniversalObject* o = list.GetItem(0);
    EXPECT_EQ(o->GetName(), QStringLiteral("Alt"));
    EXPECT_EQ(o->GetSortOrder(), 6);
    EXPECT_EQ(o->GetObjectStatus_AsInteger(), 0);
    EXPECT_EQ(o->GetImageIndex(), 2);
    EXPECT_EQ(o->GetSelectedIndex(), 3);
    EXPECT_EQ(o->GetUpdateNr(), 5);
    EXPECT_EQ(o->GetStatusDef_AsInteger(), 0x09);
    EXPECT_EQ(o->GetParentID(), 8);
    EXPECT_EQ(o->GetParentID2(), 9);
    EXPECT_EQ(o->GetServerInfo(), siOverWriteNewerVersion);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ListImageTest, VersionTwoHasNeitherSortOrderNorObjectStatus)
{
    TUniversalList list;
    // This object is there to be replaced: it has the same name as the loaded one but sort order
    // 9. Reading 0 afterwards shows that the load threw the old content away and that the missing
    // field got its default.
    list.NewItem(1, 0, 1, QStringLiteral("Zwei"))->SetSortOrder(9);
    const QByteArray object = ObjectFields(QStringLiteral("Zwei"), 2, 1, 1).u8(4);
    ASSERT_EQ(list.LoadFrom_OleVariant(Header(2) + ListRecord(1, object).data(), QString()), 0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->GetName(), QStringLiteral("Zwei"));
    EXPECT_EQ(list.GetItem(0)->GetSortOrder(), 0);
}

TEST_F(ListImageTest, LegacyBlockIsSkippedAndLegacyListsAreRefused)
{
    // Version 8 and above: byte, int32, int32 and one more int32 per entry.
    const QByteArray block8 = ByteBuilder().u8(20).i32(2).bytes(QByteArray(26, '\x07')).u8(4);
    // Below version 8 the extra int32 per entry is missing. Two entries take 2 * 9 = 18 bytes here
    // against 2 * 13 = 26 above.
    const QByteArray block7 = ByteBuilder().u8(20).i32(2).bytes(QByteArray(18, '\x07')).u8(4);
    for (const auto& [version, tail] : {std::pair{8, block8}, std::pair{7, block7}}) {
        TUniversalList list;
        const QByteArray object = ObjectFields(QStringLiteral("L"), version, 1, 1).bytes(tail);
        // The second object proves the length of the skip: if it were wrong, reading would go on
        // inside the filler bytes or beyond the end marker, and the list would not end up with two
        // objects.
        const QByteArray next = ObjectFields(QStringLiteral("M"), version, 2, 1).u8(4);
        EXPECT_EQ(list.LoadFrom_OleVariant(Header(version) + ListRecord(2, object + next).data(), QString()),
                  0)
            << version;
        EXPECT_EQ(list.Count(), 2);
    }
    for (const auto& [marker, text] : {std::pair{15, "ToDoListe wird nicht mehr unterstützt!"},
                                       std::pair{12, "TerminListe wird nicht mehr unterstützt!"}}) {
        messages.messages.clear();
        TUniversalList list;
        // Markers 15 and 12 stand where a section could begin. Unlike the legacy block they are
        // not skipped: the whole read fails, with one message made of the specific text and the
        // general closing sentence.
        const QByteArray object = ObjectFields(QStringLiteral("L"), 17, 1, 1).u8(marker).u8(4);
        EXPECT_EQ(list.LoadFrom_OleVariant(Header(17) + ListRecord(1, object).data(), QString()),
                  ListImage::lrReadFailed);
        EXPECT_EQ(list.Count(), 0);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0],
                  QString::fromUtf8(text)
                      + QStringLiteral("\r\nDie Daten wurden nicht ordnungsgemäß geladen."));
    }
}

// ---------------------------------------------------------------------------------------------
// Result codes

TEST_F(ListImageTest, RefusedHeadersAnswerTheirCodesAndTexts)
{
    // One refused image with the code and the single message it must produce. The order of the
    // checks shows in the codes: a bad or absent magic gives -6, while an image with the right
    // magic that ends too early gives -4. Header(17).left(8), for instance, still holds the
    // complete magic and so counts as an image.
    struct Case
    {
        const char* name;
        QByteArray image;
        int code;
        QString text;
    };
    const QByteArray body = ListRecord(0, {});
    const QString notTravike = QStringLiteral("Die zu öffnende Datei ist keine gültige Travike!");
    const QString notImage = QStringLiteral("Diese Datei ist keine gültige UniversalListe !");
    const Case cases[] = {
        {"newer", Header(18) + body, -2,
         QStringLiteral("Die zu öffnende Travik-Datei (Version: 18) hat ein nicht bekanntes Format "
                        "(MaxVersion: 17).\r\nDie Datei wird nicht eingelesen.")},
        {"older", Header(1) + body, -3,
         QStringLiteral("Die zu öffnende Travik-Datei (Version: 1) hat ein älteres Format als benötigt wird "
                        "(Version: 17).\r\nDie Datei wird nicht eingelesen.")},
        {"no list record", Header(17) + QByteArray("\x03", 1) + body.mid(1), -4, notTravike},
        {"nothing after header", Header(17), -4, notTravike},
        {"header cut short", Header(17).left(8), -4, notTravike},
        {"wrong magic", Hex("01 45ADF44F 00 00000000 1100") + body, -6, notImage},
        {"empty", QByteArray(), -6, notImage},
        {"neither packed nor image", QByteArray("WRZX") + body, -6, notImage},
        {"password flag", Hex("01 45ADF44E 01 00000000 1100") + body, -7,
         QStringLiteral("Das angegebene Passwort ist falsch!")},
        {"password check", Hex("01 45ADF44E 00 01000000 1100") + body, -7,
         QStringLiteral("Das angegebene Passwort ist falsch!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        TUniversalList list;
        // The list is filled first, so that a count of 0 afterwards proves that a refused load
        // empties the list rather than leaving the old content.
        list.NewItem(1, 0, 1, QStringLiteral("vorher"));
        EXPECT_EQ(list.LoadFrom_OleVariant(c.image, QString()), c.code);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.ListStatus(), lsReady);
        EXPECT_EQ(messages.messages, QStringList{c.text});
    }
}

TEST_F(ListImageTest, RefusalsRaiseInExceptionMode)
{
    UniObject::ErrorsAsMessage = false;
    const QByteArray body = ListRecord(0, {});
    TUniversalList list;
    // The newer version has an exception type of its own; callers can tell it from other read
    // failures without looking at the text.
    EXPECT_THROW(list.LoadFrom_OleVariant(Header(18) + body, QString()), ETravikVersionError);
    EXPECT_THROW(list.LoadFrom_OleVariant(Header(1) + body, QString()), ETravikReadError);
    EXPECT_THROW(list.LoadFrom_OleVariant(QByteArray("junk"), QString()), ETravikReadError);
    // A password given for an image that has none is refused as well.
    EXPECT_THROW(list.LoadFrom_OleVariant(Header(17) + body, QStringLiteral("geheim")), ETravikReadError);
    // Ten bytes of the body end in the middle of the update number: one marker, eight bytes of
    // date and one of its two bytes.
    EXPECT_THROW(list.LoadFrom_OleVariant(Header(17) + body.left(10), QString()), ETravikReadError);
    EXPECT_EQ(list.ListStatus(), lsReady);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ListImageTest, PasswordsAreRefused)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("A"));
    const QByteArray plain = Save(list);
    // With a password the writer refuses before anything is written: the result is empty, and the
    // file in the next call is not created. Each of the two attempts leaves one message.
    EXPECT_TRUE(list.SaveTo_OleVariant(false, QStringLiteral("geheim"), 0).isEmpty());
    EXPECT_FALSE(list.SaveTo_File(Path(QStringLiteral("p.tbs")), false, QStringLiteral("geheim"), false, 0));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("p.tbs"))));
    EXPECT_EQ(messages.messages.size(), 2);
    TUniversalList copy;
    EXPECT_EQ(copy.LoadFrom_OleVariant(plain, QStringLiteral("geheim")), ListImage::lrWrongPassword);
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(list.SaveTo_OleVariant(false, QStringLiteral("geheim"), 0), ETravikWriteError);
    EXPECT_EQ(list.ListStatus(), lsReady);
}

TEST_F(ListImageTest, BytesOtherThanObjectOrEndBetweenRecordsArePassedOver)
{
    const QByteArray a = ObjectFields(QStringLiteral("A"), 17, 1, 1).u8(4);
    const QByteArray b = ObjectFields(QStringLiteral("B"), 17, 2, 1).u8(4);
    TUniversalList list;
    // The filler contains a 04, which ends an object inside a record but has no meaning between
    // records. Only 3 for the next object and 2 for the end of the list count there.
    ASSERT_EQ(
        list.LoadFrom_OleVariant(Header(17) + ListRecord(2, a + Hex("00 07 FF 04") + b).data(), QString()),
        0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1)->GetName(), QStringLiteral("B"));
}

TEST_F(ListImageTest, BytesAfterTheEndMarkerAreIgnoredByEveryReader)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("A"));
    // The extra bytes start with 3 and 1, the markers for an object and a list, so a reader that
    // went on after the closing 2 would try to read another object.
    const QByteArray image = Save(list) + QByteArray("\x03\x01 trailing junk");
    TUniversalList copy;
    EXPECT_EQ(copy.LoadFrom_OleVariant(image, QString()), 0);
    EXPECT_EQ(copy.Count(), 1);
    TMemoryStream stream(image);
    EXPECT_TRUE(copy.LoadFrom_ExternMemoryStream(stream, QString(), false));
    EXPECT_EQ(copy.Count(), 1);
    WriteFile(Path(QStringLiteral("t.tbs")), image);
    EXPECT_TRUE(copy.LoadFrom_File(Path(QStringLiteral("t.tbs")), QString(), false));
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ListImageTest, PackedImagesAreUnpackedBeforeTheMagicIsTested)
{
    TUniversalList list;
    ListImageTree::FillTree(list, 3);
    const QByteArray raw = Save(list);
    for (TCompressMode mode : {TCompressMode::Fast, TCompressMode::Good}) {
        UniObject::PackMode = mode;
        const QByteArray packed = Save(list, 0, true);
        // The first four bytes name the packing method, which lets the loader recognise a packed
        // image without being told. The load below therefore needs no mention of the mode.
        EXPECT_EQ(packed.left(4), mode == TCompressMode::Fast ? "WRZL" : "!HZL");
        EXPECT_EQ(Packing::UnpackImage(packed), raw);
        TUniversalList copy;
        EXPECT_EQ(copy.LoadFrom_OleVariant(packed, QString()), 0);
        EXPECT_EQ(Save(copy), raw);
    }
}

TEST_F(ListImageTest, DamagedPackedImageIsAFailedRead)
{
    TUniversalList list;
    ListImageTree::FillTree(list, 3);
    UniObject::PackMode = TCompressMode::Fast;
    QByteArray packed = Save(list, 0, true);
    // Half the data keeps the four leading bytes, so the image is still recognised as packed and
    // fails while unpacking, not with -6 as an unknown format.
    packed.truncate(packed.size() / 2);
    TUniversalList copy;
    EXPECT_EQ(copy.LoadFrom_OleVariant(packed, QString()), ListImage::lrReadFailed);
    EXPECT_EQ(copy.Count(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(
        messages.messages[0].endsWith(QStringLiteral("Die Daten wurden nicht ordnungsgemäß geladen.")));
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(copy.LoadFrom_OleVariant(packed, QString()), ETravikReadError);
    EXPECT_EQ(copy.ListStatus(), lsReady);
}

// ---------------------------------------------------------------------------------------------
// Failures inside the records

TEST_F(ListImageTest, CutOffImagesNeverLoadAsSuccess)
{
    TUniversalList list;
    ListImageTree::FillTree(list, 1);
    const QByteArray image = Save(list);
    for (bool asMessage : {true, false}) {
        UniObject::ErrorsAsMessage = asMessage;
        // Tries each proper prefix, from nothing at all to one byte short. The last one lacks only
        // the end marker 2 and must fail too.
        for (qsizetype length = 0; length < image.size(); ++length) {
            SCOPED_TRACE(length);
            messages.messages.clear();
            TUniversalList copy;
            int code = 0;
            try {
                code = copy.LoadFrom_OleVariant(image.left(length), QString());
                // Reaching this line means that no exception came, which is only right in message
                // mode. The catch block checks the opposite.
                EXPECT_TRUE(asMessage);
                EXPECT_EQ(messages.messages.size(), 1);
            } catch (const ETravikError&) {
                // Stands for a thrown error, so the check for a negative code below covers both
                // modes. An exception not derived from ETravikError is not caught here and fails
                // the test.
                code = -100;
                EXPECT_FALSE(asMessage);
            }
            EXPECT_LT(code, 0);
            EXPECT_EQ(copy.Count(), 0);
            EXPECT_EQ(copy.ListStatus(), lsReady);
        }
    }
}

TEST_F(ListImageTest, FailureInsideAnObjectIsReportedOnce)
{
    const QByteArray good = ObjectFields(QStringLiteral("A"), 17, 1, 1).u8(4);
    // A short object record: the stream ends inside its fields.
    const QByteArray image = Header(17)
                             + ByteBuilder()
                                   .u8(1)
                                   .f64(36526.0)
                                   .i16(0)
                                   .u8(0)
                                   .i32(0)
                                   .i32(2)
                                   .bytes(good)
                                   .bytes(ObjectFields(QStringLiteral("B"), 17, 2, 1).data().left(12))
                                   .data();
    TUniversalList list;
    EXPECT_EQ(list.LoadFrom_OleVariant(image, QString()), ListImage::lrReadFailed);
    EXPECT_EQ(list.Count(), 0);
    // The failure passes from the object to the list but yields one message: the object's text
    // plus the general closing sentence. In exception mode the exception carries the object's text
    // alone.
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Beim Einlesen des Memory-Streams eines Objektes ist ein Fehler "
                                         "aufgetreten.\r\nDie Daten wurden nicht ordnungsgemäß geladen.")});
    UniObject::ErrorsAsMessage = false;
    // Written as try and catch instead of EXPECT_THROW because the text of the exception is
    // checked too. ADD_FAILURE is reached only if nothing was thrown.
    try {
        list.LoadFrom_OleVariant(image, QString());
        ADD_FAILURE() << "no exception";
    } catch (const ETravikReadError& e) {
        EXPECT_EQ(
            e.Message(),
            QStringLiteral("Beim Einlesen des Memory-Streams eines Objektes ist ein Fehler aufgetreten."));
    }
}

TEST_F(ListImageTest, FailureAPropertyListShowedItselfStillFailsTheRead)
{
    // Kind 25 cannot be read; the short list shows its own message and empties itself.
    const QByteArray shortList = ByteBuilder().u8(9).i32(1).u8(11).u8(25).bytes(QByteArray(30, '\0')).u8(10);
    const QByteArray object = ObjectFields(QStringLiteral("A"), 17, 1, 1).bytes(shortList).u8(4);
    const QByteArray image = Header(17) + ListRecord(1, object).data();
    TUniversalList list;
    EXPECT_EQ(list.LoadFrom_OleVariant(image, QString()), ListImage::lrReadFailed);
    EXPECT_EQ(list.Count(), 0);
    // One message, not two: the list adds none of its own when the property list has already shown
    // one, but it still answers with the failure code and is empty.
    EXPECT_EQ(messages.messages.size(), 1);
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(list.LoadFrom_OleVariant(image, QString()), ETravikReadError);
}

TEST_F(ListImageTest, UnknownServerInfoAndWrongReferenceMarkerAreDamage)
{
    ByteBuilder serverInfo = ObjectFields(QStringLiteral("A"), 17, 1, 1);
    QByteArray badInfo = serverInfo.data();
    // Replaces the last byte of the fields, the server info, with a value the reader does not
    // accept.
    badInfo[badInfo.size() - 1] = char(22);
    // After the marker 18 a short list starting with 9 is due; here a 5 follows, the start of an
    // ordinary property list. The rest of the record is well-formed, so only this mismatch can
    // make the read fail.
    const QByteArray badRefs = ObjectFields(QStringLiteral("A"), 17, 1, 1).u8(18).u8(5).i32(0).u8(6).u8(4);
    for (const QByteArray& object : {badInfo + QByteArray("\x04"), badRefs}) {
        TUniversalList list;
        EXPECT_EQ(list.LoadFrom_OleVariant(Header(17) + ListRecord(1, object).data(), QString()),
                  ListImage::lrReadFailed);
    }
}

namespace {
// An image whose child lists nest `depth` levels below the top list.
QByteArray NestedImage(int depth)
{
    QByteArray image = Header(17) + QByteArray(ByteBuilder().u8(1).f64(36526.0).i16(0).u8(0).i32(0).i32(1));
    const QByteArray fields = ObjectFields(QStringLiteral("n"), 17, 1, 1);
    const QByteArray listHead = ByteBuilder().u8(1).f64(36526.0).i16(0).u8(0).i32(0).i32(1);
    for (int level = 0; level < depth; ++level)
        image += fields + listHead;
    image += fields + QByteArray(1, '\x04');
    for (int level = 0; level < depth; ++level)
        image += QByteArray("\x02\x04", 2);
    return image + QByteArray(1, '\x02');
}
} // namespace

TEST_F(ListImageTest, NestingIsBounded)
{
    TUniversalList list;
    ASSERT_EQ(list.LoadFrom_OleVariant(NestedImage(ListImage::MaxListDepth), QString()), 0);
    int depth = 0;
    // Walks down through the first objects and counts the child lists, which excludes the top
    // list. The innermost object has no child list and ends the loop.
    for (const TUniversalList* at = &list; at->Count() > 0 && at->GetItem(0)->ChildList();
         at = at->GetItem(0)->ChildList())
        ++depth;
    EXPECT_EQ(depth, ListImage::MaxListDepth);
    EXPECT_EQ(Save(list), NestedImage(ListImage::MaxListDepth));
    // One level more is the smallest depth that must fail. The same list is used again, so the
    // count of 0 also shows that the tree loaded before is gone.
    EXPECT_EQ(list.LoadFrom_OleVariant(NestedImage(ListImage::MaxListDepth + 1), QString()),
              ListImage::lrReadFailed);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Die Objektliste ist tiefer als 512")));

    // A tree too deep to be read back is not written either.
    TUniversalList deep;
    TUniversalList* at = &deep;
    // Runs MaxListDepth + 2 times, and each pass goes one child list deeper, so the innermost list
    // lies beyond the limit.
    for (int level = 0; level <= ListImage::MaxListDepth + 1; ++level)
        at = at->NewItem(level + 1, 0, 1, QStringLiteral("n"))->PrepareChildList();
    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(Save(deep), ETravikWriteError);
    EXPECT_EQ(deep.ListStatus(), lsReady);
    // The inner lists take part in the save too, so the busy state has to be taken back on them as
    // well when the exception passes through.
    EXPECT_EQ(deep.GetItem(0)->ChildList()->ListStatus(), lsReady);
}

TEST_F(ListImageTest, CorruptedImagesNeverCrash)
{
    TUniversalList list;
    ListImageTree::FillTree(list, 2);
    const QByteArray image = Save(list);
    // A fixed seed makes the 300 rounds the same on each run, so a failure can be repeated.
    QRandomGenerator rng(99);
    UniObject::ShowValueMessages = false;
    // Overwrites one to four bytes per round. A new byte may equal the old one or hit a plain
    // value, so a successful load is allowed; what matters is that the list is ready again
    // afterwards.
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = image;
        for (int i = 0; i < 1 + round % 4; ++i)
            damaged[rng.bounded(int(damaged.size()))] = static_cast<char>(rng.bounded(256));
        TUniversalList copy;
        const int code = copy.LoadFrom_OleVariant(damaged, QString());
        EXPECT_EQ(copy.ListStatus(), lsReady);
        // Whatever the reader accepts, the writer must be able to save and the reader to load
        // again, even if the values are nonsense.
        if (code == 0) {
            TUniversalList again;
            EXPECT_EQ(again.LoadFrom_OleVariant(Save(copy), QString()), 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writers and carriers

TEST_F(ListImageTest, WritersCheckTheVersion)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("Größe"));
    const QString path = Path(QStringLiteral("v.tbs"));
    // Reading goes back to version 2, but writing does not: 14 and 18 are refused, 16 and 17 are
    // accepted. The check comes before the file is created.
    EXPECT_FALSE(list.SaveTo_File(path, false, QString(), false, 14));
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Die angegebene Version 14, unter der die Liste "
                                         "gespeichert werden soll, wird nicht unterstützt.")});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Save(list, 18).isEmpty());
    EXPECT_TRUE(list.SaveTo_File(path, false, QString(), false, 16));
    const QByteArray v16 = ReadFile(path);
    // The version sits at offset 10, behind 1 + 4 + 1 + 4 bytes. 0x10 is 16.
    EXPECT_EQ(v16.mid(10, 2), Hex("1000"));
    // The umlaut and the sharp s take one byte each, F6 and DF. In UTF-8 the same name would need
    // seven bytes instead of five, so the name tells the two encodings apart.
    EXPECT_EQ(v16.mid(13 + 20, 9), Hex("05000000 47 72 F6 DF 65"));
    int version = 0;
    TUniversalList copy;
    ASSERT_TRUE(copy.LoadFrom_FileEx(path, QString(), version, false));
    EXPECT_EQ(version, 16);
    EXPECT_EQ(copy.GetItem(0)->GetName(), QStringLiteral("Größe"));
}

TEST_F(ListImageTest, SaveToFileCreatesFoldersRemembersTheNameAndCallsTheEvent)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("A"));
    const QString path = Path(QStringLiteral("a/b/c/projekt.tbs"));
    int calls = 0;
    // The event runs when the list is already in the saving state but before the target file
    // exists, so a handler can still change or stop the save.
    list.BeforeDirectSaveToFile = [&](TObject* sender) {
        ++calls;
        EXPECT_EQ(sender, &list);
        EXPECT_EQ(list.ListStatus(), lsSaving);
        EXPECT_FALSE(QFile::exists(path));
    };
    // The fourth argument asks the list to remember the path, which GetFileName then returns. The
    // missing folders a, b and c are created on the way.
    ASSERT_TRUE(list.SaveTo_File(path, false, QString(), true, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(list.GetFileName(), path);
    EXPECT_EQ(ReadFile(path), Save(list));
    EXPECT_EQ(list.ListStatus(), lsReady);
    EXPECT_FALSE(list.SaveTo_File(QString(), false, QString(), false, 0));
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!")});
}

TEST_F(ListImageTest, ReadOnlyTargetIsRefused)
{
    TUniversalList list;
    const QString path = Path(QStringLiteral("ro.tbs"));
    WriteFile(path, "alt");
    // Has to come after WriteFile, which could not open a write-protected file. The content is
    // compared afterwards to show that the refusal left the file alone.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(list.SaveTo_File(path, false, QString(), false, 0));
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Die Datei >%1< ist schreibgeschützt vorhanden und kann nicht "
                                         "überschrieben werden.")
                              .arg(path)});
    EXPECT_EQ(ReadFile(path), "alt");
}

TEST_F(ListImageTest, FailedSaveKeepsThePreviousFile)
{
    const QString path = Path(QStringLiteral("keep.tbs"));
    TUniversalList good;
    PlainItem(good, QStringLiteral("A"));
    ASSERT_TRUE(good.SaveTo_File(path, true, QString(), false, 0));
    // Kept to compare after each failed attempt: whatever goes wrong, the file must hold either
    // the complete new image or, as here, the complete old one.
    const QByteArray before = ReadFile(path);

    // A tree too deep to be read back is refused by the writer half way.
    TUniversalList bad;
    TUniversalList* at = &bad;
    for (int level = 0; level <= ListImage::MaxListDepth + 1; ++level)
        at = at->NewItem(level + 1, 0, 1, QStringLiteral("B"))->PrepareChildList();
    EXPECT_FALSE(bad.SaveTo_File(path, true, QString(), false, 0));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(
        QStringLiteral(
            "Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei %1 gespeichert.\r\n")
            .arg(path)));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(bad.ListStatus(), lsReady);

    // A failing event counts as a failed write too.
    messages.messages.clear();
    // The handler's own text ends up at the end of the message, so the user learns why the save
    // was stopped.
    good.BeforeDirectSaveToFile = [](TObject*) { throw ETravikError(QStringLiteral("abgebrochen")); };
    EXPECT_FALSE(good.SaveTo_File(path, false, QString(), false, 0));
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].endsWith(QStringLiteral("\r\nabgebrochen")));

    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(bad.SaveTo_File(path, false, QString(), false, 0), ETravikWriteError);
    EXPECT_THROW(bad.SaveTo_OleVariant(false, QString(), 0), ETravikError);
    EXPECT_EQ(bad.ListStatus(), lsReady);
}

TEST_F(ListImageTest, WhileSavingTheListIsBusy)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("A"));
    const QString other = Path(QStringLiteral("other.tbs"));
    ASSERT_TRUE(list.SaveTo_File(other, false, QString(), false, 0));
    const QString path = Path(QStringLiteral("busy.tbs"));
    bool loaded = true;
    int copyCode = 0;
    QByteArray nested;
    TMemoryStream stream;
    // All calls in the handler meet a list that is in the middle of saving. Loading is refused
    // because it would replace the objects being written, and the nested saves are refused too.
    list.BeforeDirectSaveToFile = [&](TObject*) {
        loaded = list.LoadFrom_File(other, QString(), false);
        EXPECT_FALSE(list.LoadFrom_ExternMemoryStream(stream, QString(), true));
        nested = list.SaveTo_OleVariant(false, QString(), 0);
        EXPECT_FALSE(list.SaveTo_ExternMemoryStream(stream, false, QString(), 0));
        // The file copy answers -1 but shows no message, which is why five calls lead to only four
        // busy texts.
        list.CopyTravikFile_ToOleVariant(other, copyCode);
    };
    // The outer save still succeeds, although the handler provoked refusals, and the object is
    // still in the list.
    ASSERT_TRUE(list.SaveTo_File(path, false, QString(), false, 0));
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(nested.isEmpty());
    EXPECT_EQ(copyCode, -1);
    EXPECT_EQ(list.Count(), 1);
    const QString busy =
        QStringLiteral("Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!");
    EXPECT_EQ(messages.messages, QStringList({busy, busy, busy, busy}));
    EXPECT_EQ(list.ListStatus(), lsReady);
}

TEST_F(ListImageTest, DefaultFileIsTheTopListsRememberedFile)
{
    TUniversalList list;
    TUniversalObject* roof = PlainItem(list, QStringLiteral("Dach"));
    TUniversalList* fields = roof->PrepareChildList();
    // Without a remembered file name there is nothing to save to, neither from the top list nor
    // from a child list.
    EXPECT_FALSE(list.SaveTo_DefaultFile(false, QString()));
    EXPECT_FALSE(fields->SaveTo_DefaultFile(false, QString()));
    const QString path = Path(QStringLiteral("default.tbs"));
    ASSERT_TRUE(list.SaveTo_File(path, false, QString(), true, 16));
    fields->NewItem(2, 0, 2, QStringLiteral("Feld"));
    // Called on the child list, yet the whole tree goes to the top list's file. The first save
    // used version 16, but the default save writes the current version, so the file is compared
    // with version 17.
    ASSERT_TRUE(fields->SaveTo_DefaultFile(false, QString()));
    EXPECT_EQ(ReadFile(path), Save(list, 17));
    EXPECT_FALSE(list.SaveTo_DefaultFile(false, QStringLiteral("geheim")));
    UniObject::ErrorsAsMessage = false;
    // Unlike the other writers, this method answers false on a password even in exception mode; a
    // throw would fail the test here.
    EXPECT_FALSE(list.SaveTo_DefaultFile(false, QStringLiteral("geheim")));
}

TEST_F(ListImageTest, ExternMemoryStreams)
{
    TUniversalList list;
    ListImageTree::FillTree(list, 2);
    TMemoryStream stream(QByteArray("old content that must go"));
    UniObject::PackMode = TCompressMode::Fast;
    // The stream is replaced, not appended to, so the old content must be gone completely, even
    // where it is longer than the new one.
    ASSERT_TRUE(list.SaveTo_ExternMemoryStream(stream, false, QString(), 0));
    EXPECT_EQ(stream.Bytes(), Save(list));
    ASSERT_TRUE(list.SaveTo_ExternMemoryStream(stream, true, QString(), 0));
    const QByteArray packed = stream.Bytes();
    EXPECT_EQ(packed.left(4), "WRZL");

    TUniversalList copy;
    // The position is put inside the data to show that the load starts at the beginning of the
    // stream whatever its position.
    stream.SetPosition(7);
    ASSERT_TRUE(copy.LoadFrom_ExternMemoryStream(stream, QString(), false));
    EXPECT_EQ(stream.Bytes(), packed);
    EXPECT_EQ(Save(copy), Save(list));
    // With true as the last argument the loader leaves the unpacked image in the stream; with
    // false, as before, the packed bytes stay as they were.
    ASSERT_TRUE(copy.LoadFrom_ExternMemoryStream(stream, QString(), true));
    EXPECT_EQ(stream.Bytes(), Save(list));
    EXPECT_EQ(copy.CountOfAllObjects(), list.CountOfAllObjects());

    TMemoryStream junk(QByteArray("junk"));
    EXPECT_FALSE(copy.LoadFrom_ExternMemoryStream(junk, QString(), true));
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(ListImageTest, OleVariantEx)
{
    TUniversalList list;
    PlainItem(list, QStringLiteral("A"));
    QByteArray package("previous bytes of another size");
    EXPECT_TRUE(list.SaveTo_OleVariantEx(package, false, QString(), 0));
    EXPECT_EQ(package, Save(list));
    // Version 3 cannot be written. The caller's array then keeps what it held before instead of
    // being emptied.
    EXPECT_FALSE(list.SaveTo_OleVariantEx(package, false, QString(), 3));
    EXPECT_EQ(package, Save(list));
}

TEST_F(ListImageTest, FileReadersAndTheFileCopy)
{
    TUniversalList list;
    const QString missing = Path(QStringLiteral("fehlt.tbs"));
    EXPECT_FALSE(list.LoadFrom_File(missing, QString(), true));
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Die Datei >%1< wurde nicht gefunden!").arg(missing)});
    // The path of a file that does not exist is not remembered, although the last argument asked
    // for it. Further down a file that exists but holds no image is remembered even though its
    // load fails.
    EXPECT_TRUE(list.GetFileName().isEmpty());
    // Starts with a value the method does not return here, so that -1 is known to come from the
    // call.
    int code = 5;
    EXPECT_TRUE(list.CopyTravikFile_ToOleVariant(missing, code).isEmpty());
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(list.CopyTravikFile_ToOleVariant(dir.path(), code).isEmpty());
    EXPECT_EQ(code, -1);

    const QString path = Path(QStringLiteral("copy.tbs"));
    WriteFile(path, "not even an image");
    // The copy hands over the raw bytes without looking at them: text that is no image at all
    // still gives code 0. Whether it can be loaded is seen only later.
    EXPECT_EQ(list.CopyTravikFile_ToOleVariant(path, code), "not even an image");
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(list.LoadFrom_File(path, QString(), true));
    EXPECT_EQ(list.GetFileName(), path);

    UniObject::ErrorsAsMessage = false;
    EXPECT_THROW(list.LoadFrom_File(missing, QString(), false), ETravikReadError);
}

// ---------------------------------------------------------------------------------------------
// A realistic tree

TEST_F(ListImageTest, RealisticTreeRoundTripsUnpackedAndPacked)
{
    TUniversalList tree;
    ListImageTree::FillTree(tree, 600);
    ASSERT_GT(tree.CountOfAllObjects(), 5000);
    const QByteArray raw = Save(tree);
    struct Form
    {
        const char* id;
        bool pack;
        TCompressMode mode;
    };
    for (const Form& form : {Form{"", false, TCompressMode::Fast}, Form{"WRZL", true, TCompressMode::Fast},
                             Form{"!HZL", true, TCompressMode::Good}}) {
        SCOPED_TRACE(form.id);
        UniObject::PackMode = form.mode;
        // Adding 3 for packed forms gives the unpacked and the packed Fast image different file
        // names.
        const QString path = Path(QStringLiteral("tree%1.tbs").arg(int(form.mode) + 3 * form.pack));
        ASSERT_TRUE(tree.SaveTo_File(path, form.pack, QString(), false, 0));
        const QByteArray image = ReadFile(path);
        EXPECT_EQ(image.left(4), form.pack ? QByteArray(form.id) : raw.left(4));

        TUniversalList copy;
        ASSERT_TRUE(copy.LoadFrom_File(path, QString(), true));
        EXPECT_EQ(copy.CountOfAllObjects(), tree.CountOfAllObjects());
        EXPECT_EQ(Save(copy), raw);
        const QString again = Path(QStringLiteral("again.tbs"));
        ASSERT_TRUE(copy.SaveTo_File(again, form.pack, QString(), false, 0));
        // Loading and saving once more must give the same bytes as the first file, packed ones
        // included. The file again.tbs is overwritten in each round.
        EXPECT_EQ(ReadFile(again), image);
    }

    TUniversalList copy;
    ASSERT_EQ(copy.LoadFrom_OleVariant(raw, QString()), 0);
    // The positions and counts below follow from how FillTree lays out its objects; a change there
    // has to be carried over to this test.
    const TUniversalObject* roof = copy.GetItem(10);
    ASSERT_NE(roof->Props(), nullptr);
    EXPECT_EQ(roof->Props()->Count(), tree.GetItem(10)->Props()->Count());
    EXPECT_EQ(roof->Refs()->Count(), 2);
    EXPECT_EQ(roof->ChildList()->GetItem(1)->ChildList()->Count(), 2);
    // Object 7 has a child list without entries, so its empty state must survive within a large
    // tree as well.
    EXPECT_EQ(copy.GetItem(7)->ChildList()->Count(), 0);
    QString text;
    EXPECT_NE(roof->GetShortValue_Text(1, text), nullptr);
    QString original;
    tree.GetItem(10)->GetShortValue_Text(1, original);
    EXPECT_EQ(text, original);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('\n').toStdString();

    // The older string encoding round-trips as well.
    const QByteArray v16 = Save(tree, 16);
    ASSERT_EQ(copy.LoadFrom_OleVariant(v16, QString()), 0);
    // Compared with the version 16 image and not with raw, because the two differ in the version
    // number and in the encoding of the names.
    EXPECT_EQ(Save(copy, 16), v16);
}

// ---------------------------------------------------------------------------------------------
// Sized streams

TEST(SizedStream, WritesCountAndBytes)
{
    TMemoryStream out;
    UniObject::WriteSizedStream(out, nullptr);
    TMemoryStream source(QByteArray("abc"));
    // The position in the source does not matter: all three bytes are written, not just the one
    // behind position 2. A null stream is written as the count -1 without data.
    source.SetPosition(2);
    UniObject::WriteSizedStream(out, &source);
    EXPECT_EQ(out.Bytes(), Hex("FFFFFFFF 03000000 616263"));
}

TEST(SizedStream, ReadsAppendAndAnswerTheCount)
{
    std::unique_ptr<TMemoryStream> target;
    TMemoryStream empty;
    // A stream already at its end counts as no data and answers -1, just like a stored -1. In both
    // cases no target is created.
    EXPECT_EQ(UniObject::ReadSizedStream(empty, target), -1);
    TMemoryStream none(Hex("FFFFFFFF"));
    EXPECT_EQ(UniObject::ReadSizedStream(none, target), -1);
    EXPECT_EQ(target, nullptr);
    TMemoryStream zero(Hex("00000000"));
    EXPECT_EQ(UniObject::ReadSizedStream(zero, target), 0);

    TMemoryStream two(Hex("02000000 6162 03000000 636465"));
    EXPECT_EQ(UniObject::ReadSizedStream(two, target), 2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Bytes(), "ab");
    // The second read adds to the same target and answers the 3 bytes it read, not the total of 5.
    // The target is set back to its start, ready to be read.
    EXPECT_EQ(UniObject::ReadSizedStream(two, target), 3);
    EXPECT_EQ(target->Bytes(), "abcde");
    EXPECT_EQ(target->Position(), 0);

    // A count of -2, a count of 5 with only two bytes behind it, and a count cut off after three
    // of its four bytes. A partial count is an error, unlike a stream with nothing left in it.
    for (const char* bad : {"FEFFFFFF", "05000000 6162", "000000"}) {
        TMemoryStream stream(Hex(bad));
        EXPECT_THROW(UniObject::ReadSizedStream(stream, target), EStreamError) << bad;
    }
}

// ---------------------------------------------------------------------------------------------
// Fuzz seeds and every input that once failed

TEST(ListImageFuzz, CorpusReplays)
{
    // This test does not use the fixture, so it needs a message collector of its own for the
    // failures that the inputs provoke.
    MessageCollector messages;
    ReplayFuzzCorpus(QStringLiteral("list_image"), FuzzListImage);
}
