/*
 * Checks the binary record format of the property classes byte by byte, against records assembled
 * by hand for several format versions. A table of kind cases feeds two parameterized tests, which
 * set a value, save it, compare the bytes, load them and save again. The separate tests after them
 * pin what changes between versions: fields that appear, change width or move into a list, and the
 * defaults an older record leaves behind. The last ones damage valid records and expect the stream
 * error, then check the code page used for strings. A hand-built record must follow the exact
 * field order of its version, because a single byte too many or too few shifts everything read
 * after it.
 */
#include "PropertyTestSupport.h"

#include <functional>

using namespace UniObject;

namespace {
// One row of the table: how to give a property a known value and which bytes that value must
// produce after the common head. The expected bytes are functions of the format version because
// strings are encoded differently in versions 16 and 17; kinds without strings ignore the
// argument.
struct KindCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and use
    // only characters GoogleTest accepts in names.
    const char* name;
    // Drives both the factory call and the expected head, so the kind byte in the record is
    // checked against the same constant the object was created with.
    TPropertyKind kind;
    // Gives the property a value (long or short form; the test passes the matching class).
    std::function<void(TCustomPropertyObject&)> setup;
    // The long value part, then the short value part, for a format version.
    std::function<QByteArray(int)> longValue;
    std::function<QByteArray(int)> shortValue;
};

// Casting to a reference throws std::bad_cast on a wrong class, so a case that gets an unexpected
// object fails there instead of going on with a null pointer.
template <class T> T& As(TCustomPropertyObject& p)
{
    return dynamic_cast<T&>(p);
}

// Builds the eight bytes, unit ID then format, that precede the value in the long form of the
// numeric, date and time kinds. Their short forms have no such header and hold the bare value.
ByteBuilder NumHeader(int unit = 0, int format = 0)
{
    ByteBuilder b;
    b.i32(unit).i32(format);
    return b;
}

// Each setup first tries the long class with a pointer cast, which gives null for a short object,
// and then falls back to the short class through As. Both record tests can therefore share one
// row. Fields that setup leaves alone still appear in the expected bytes, so those bytes pin the
// defaults.
std::vector<KindCase> KindCases()
{
    std::vector<KindCase> cases;
    // The umlaut makes the case sensitive to encoding: a plain ASCII text would not show a wrong
    // code page in version 16. The view height follows the string as 16 bits and is stored by both
    // forms.
    cases.push_back({"Text", pkText,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Text*>(&p)) {
                             l->SetValue_Text(QStringLiteral("Äb"));
                             l->SetViewHeight(12);
                         } else {
                             As<TPr_Text_Short>(p).SetValue_Text(QStringLiteral("Äb"));
                             As<TPr_Text_Short>(p).SetViewHeight(12);
                         }
                     },
                     [](int v) { return ByteBuilder().str(QStringLiteral("Äb"), v).i16(12).data(); },
                     [](int v) { return ByteBuilder().str(QStringLiteral("Äb"), v).i16(12).data(); }});
    // After the text come two values that setup does not touch: -1 as 16 bits and the character
    // limit 20, which the kind itself supplies. Both forms store the limit at versions 16 and 17.
    cases.push_back(
        {"Char20", pkChar20,
         [](TCustomPropertyObject& p) {
             if (auto* l = dynamic_cast<TPr_CharN*>(&p))
                 l->SetValue_CharN(QStringLiteral("abc"));
             else
                 As<TPr_CharN_Short>(p).SetValue_CharN(QStringLiteral("abc"));
         },
         [](int v) { return ByteBuilder().str(QStringLiteral("abc"), v).i16(-1).i32(20).data(); },
         [](int v) { return ByteBuilder().str(QStringLiteral("abc"), v).i16(-1).i32(20).data(); }});
    // The long form writes header, value and two more doubles that setup never sets, 28 + 4 = 32
    // bytes in all: 8 for the header and 3 times 8 for the doubles. The short form is the 8-byte
    // value alone.
    cases.push_back({"Date", pkDate,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Date*>(&p))
                             l->SetValue_Date(44000);
                         else
                             As<TPr_Date_Short>(p).SetValue_Date(44000);
                     },
                     [](int) { return NumHeader().f64(44000).f64(-53688).f64(2958465).data(); },
                     [](int) { return ByteBuilder().f64(44000).data(); }});
    cases.push_back({"Time", pkTime,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Time*>(&p))
                             l->SetValue_Time(0.5);
                         else
                             As<TPr_Time_Short>(p).SetValue_Time(0.5);
                     },
                     [](int) { return NumHeader().f64(0.5).f64(0).f64(0.99999999).data(); },
                     [](int) { return ByteBuilder().f64(0.5).data(); }});
    // Type 3 is set on the long object only and is expected as one byte at the very end. The short
    // record has no place for it, so the short branch sets just the value.
    cases.push_back({"DateTime", pkDateTime,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_DateTime*>(&p)) {
                             l->SetDateTimeTyp(3);
                             l->SetValue_DateTime(45000.25);
                         } else {
                             As<TPr_DateTime_Short>(p).SetValue_DateTime(45000.25);
                         }
                     },
                     [](int) { return NumHeader().f64(45000.25).f64(-53688).f64(2958465).u8(3).data(); },
                     [](int) { return ByteBuilder().f64(45000.25).data(); }});
    // This case gives the unit and format non-zero, different values, 3 and 4, so swapping the two
    // header fields would show up. The bytes 0 and 255 after the value are the ends of the byte
    // range.
    cases.push_back({"Byte", pkByte,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Byte*>(&p)) {
                             l->SetValue_Byte(7);
                             l->SetUnitDefID(3);
                             l->SetFormatDef(4);
                         } else {
                             As<TPr_Byte_Short>(p).SetValue_Byte(7);
                         }
                     },
                     [](int) { return NumHeader(3, 4).u8(7).u8(0).u8(255).data(); },
                     [](int) { return ByteBuilder().u8(7).data(); }});
    cases.push_back({"SmallInt", pkSmallInt,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_SmallInt*>(&p))
                             l->SetValue_SmallInt(-5);
                         else
                             As<TPr_SmallInt_Short>(p).SetValue_SmallInt(-5);
                     },
                     [](int) { return NumHeader().i16(-5).i16(-32768).i16(32767).data(); },
                     [](int) { return ByteBuilder().i16(-5).data(); }});
    // The lower end is -2147483647, one above the smallest 32-bit integer, so replacing it with
    // the type's minimum would change the stored bytes.
    cases.push_back({"LongInt", pkLongInt,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_LongInt*>(&p))
                             l->SetValue_LongInt(123456);
                         else
                             As<TPr_LongInt_Short>(p).SetValue_LongInt(123456);
                     },
                     [](int) { return NumHeader().i32(123456).i32(-2147483647).i32(2147483647).data(); },
                     [](int) { return ByteBuilder().i32(123456).data(); }});
    // 4000000000 is above 2147483647, so a signed conversion on the way through the setter, the
    // text form or the stream would be noticed.
    cases.push_back({"Cardinal", pkCardinal,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Cardinal*>(&p))
                             l->SetValue_Cardinal(4000000000u);
                         else
                             As<TPr_Cardinal_Short>(p).SetValue_Cardinal(4000000000u);
                     },
                     [](int) { return NumHeader().u32(4000000000u).u32(0).u32(4294967295u).data(); },
                     [](int) { return ByteBuilder().u32(4000000000u).data(); }});
    // The two default ends are not mirror images, -3.3e37 against 3.4e37, so neither can be
    // derived by negating the other. The double case has the same asymmetry.
    cases.push_back({"Single", pkSingle,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Single*>(&p))
                             l->SetValue_Single(1.5f);
                         else
                             As<TPr_Single_Short>(p).SetValue_Single(1.5f);
                     },
                     [](int) { return NumHeader().f32(1.5f).f32(-3.3e37f).f32(3.4e37f).data(); },
                     [](int) { return ByteBuilder().f32(1.5f).data(); }});
    cases.push_back({"Double", pkDouble,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Double*>(&p))
                             l->SetValue_Double(2.25);
                         else
                             As<TPr_Double_Short>(p).SetValue_Double(2.25);
                     },
                     [](int) { return NumHeader().f64(2.25).f64(-1.6e307).f64(1.7e307).data(); },
                     [](int) { return ByteBuilder().f64(2.25).data(); }});
    // Money is stored as a 64-bit integer scaled by 10000: 1.25 becomes 12500. The value 1.25 is
    // exact in binary, so the expected integer does not depend on rounding.
    cases.push_back(
        {"Money", pkMoney,
         [](TCustomPropertyObject& p) {
             if (auto* l = dynamic_cast<TPr_Money*>(&p))
                 l->SetValueWithDouble(1.25);
             else
                 As<TPr_Money_Short>(p).SetValueWithDouble(1.25);
         },
         [](int) {
             return NumHeader().i64(12500).i64(-9100000000000000000LL).i64(9100000000000000000LL).data();
         },
         [](int) { return ByteBuilder().i64(12500).data(); }});
    cases.push_back({"Boolean", pkBoolean,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Boolean*>(&p))
                             l->SetValue_Boolean(true);
                         else
                             As<TPr_Boolean_Short>(p).SetValue_Boolean(true);
                     },
                     [](int) { return ByteBuilder().u8(1).data(); },
                     [](int) { return ByteBuilder().u8(1).data(); }});
    // Long and short form store the same value part: text, a 16-bit -1 that setup does not set,
    // the type byte, then the two document IDs. The IDs differ, 7 and 8, so an exchange of the two
    // fails the comparison.
    cases.push_back(
        {"Link", pkLink,
         [](TCustomPropertyObject& p) {
             if (auto* l = dynamic_cast<TPr_Link*>(&p)) {
                 l->SetValue_Link(QStringLiteral("x"));
                 l->SetLinkTyp(2);
                 l->SetDocumentID(7);
                 l->SetDocumentID2(8);
             } else {
                 auto& s = As<TPr_Link_Short>(p);
                 s.SetValue_Link(QStringLiteral("x"));
                 s.SetLinkTyp(2);
                 s.SetDocumentID(7);
                 s.SetDocumentID2(8);
             }
         },
         [](int v) { return ByteBuilder().str(QStringLiteral("x"), v).i16(-1).u8(2).i32(7).i32(8).data(); },
         [](int v) { return ByteBuilder().str(QStringLiteral("x"), v).i16(-1).u8(2).i32(7).i32(8).data(); }});
    // The condition format 9 is stored by the long form only; the short form shrinks to the single
    // value byte.
    cases.push_back({"Condition", pkCondition,
                     [](TCustomPropertyObject& p) {
                         if (auto* l = dynamic_cast<TPr_Condition*>(&p)) {
                             l->SetValue_Condition(true);
                             l->SetConditionFormat(9);
                         } else {
                             As<TPr_Condition_Short>(p).SetValue_Condition(true);
                         }
                     },
                     [](int) { return ByteBuilder().u8(1).u8(1).i32(9).data(); },
                     [](int) { return ByteBuilder().u8(1).data(); }});
    cases.push_back({"GraphicLink", pkGraphicLink,
                     [](TCustomPropertyObject& p) {
                         // The generic parameter lets one body fill both the long and the short
                         // class, which offer the same setters. The calls follow the order of the
                         // fields in the record.
                         auto fill = [](auto& g) {
                             g.SetZeichnungsID(3);
                             g.SetLinkPropertyPageID(4);
                             g.SetPriority(1);
                             g.SetGraphicTyp(2);
                             g.SetZeichnungsPriority(3);
                             g.SetPrefValue1(5);
                             g.SetGraphicStatus_AsByte(6);
                             // The order of insertion is the order in the stream: 10 and 11 are
                             // written as marker 21, count 2, then 10 and 11.
                             g.ConstructionIDList()->NewItem(10);
                             g.ConstructionIDList()->NewItem(11);
                         };
                         if (auto* l = dynamic_cast<TPr_GraphicLink*>(&p))
                             fill(*l);
                         else
                             fill(As<TPr_GraphicLink_Short>(p));
                     },
                     [](int) {
                         return ByteBuilder()
                             .i32(3)
                             .i32(4)
                             .u8(1)
                             .u8(2)
                             .u8(3)
                             .i32(5)
                             .u8(6)
                             .u8(21)
                             .i32(2)
                             .i32(10)
                             .i32(11)
                             .data();
                     },
                     [](int) {
                         return ByteBuilder()
                             .i32(3)
                             .i32(4)
                             .u8(1)
                             .u8(2)
                             .u8(3)
                             .i32(5)
                             .u8(6)
                             .u8(21)
                             .i32(2)
                             .i32(10)
                             .i32(11)
                             .data();
                     }});
    return cases;
}

// Joins the common fixture with the parameter interface, so each case of the table runs as its own
// test and a failure names its kind.
class PropertyRecords : public PropertyTest, public ::testing::WithParamInterface<KindCase>
{};
} // namespace

// Saves at versions 17 and 16, the two sides of the change in string encoding. Comparing with
// hand-built bytes catches an error that saving and loading share, which a mere round trip would
// hide.
TEST_P(PropertyRecords, LongRecordMatchesHandBytesAndReadsBack)
{
    const KindCase& c = GetParam();
    for (int version : {17, 16}) {
        auto property = CreateLongProperty(c.kind, 5, QStringLiteral("abc"), nullptr);
        ASSERT_TRUE(property);
        c.setup(*property);
        // The head takes ID and name from the property itself, so this test checks how they are
        // stored and not what the factory made of its arguments.
        const QByteArray expected =
            ByteBuilder()
                .bytes(LongHead(c.kind, property->GetID(), property->GetName(), version))
                .bytes(c.longValue(version));
        const QByteArray written = Save(*property, version);
        EXPECT_EQ(written.toHex(' '), expected.toHex(' ')) << c.name << " version " << version;
        EXPECT_EQ(property->GetSaveSize() > 0, true);

        auto loaded = LoadLong(written, version);
        EXPECT_EQ(loaded->GetName(), property->GetName());
        EXPECT_EQ(loaded->GetValueAsString(), property->GetValueAsString()) << c.name;
        // Saving the loaded object again must give identical bytes, which also covers fields that
        // the string form of the value does not show, such as limits, unit and status.
        EXPECT_EQ(Save(*loaded, version), written) << c.name;
    }
}

TEST_P(PropertyRecords, ShortRecordMatchesHandBytesAndReadsBack)
{
    const KindCase& c = GetParam();
    // The short head is built without a version because it contains no string; between versions 17
    // and 16 only string values differ here.
    for (int version : {17, 16}) {
        auto property = CreateShortProperty(nullptr, c.kind, nullptr);
        ASSERT_TRUE(property);
        // The short factory call carries no ID, so it is set by hand before saving to give the
        // head a known value.
        property->SetID(42);
        c.setup(*property);
        const QByteArray expected = ByteBuilder().bytes(ShortHead(c.kind, 42)).bytes(c.shortValue(version));
        const QByteArray written = Save(*property, version);
        EXPECT_EQ(written.toHex(' '), expected.toHex(' ')) << c.name << " version " << version;

        auto loaded = LoadShort(written, version);
        EXPECT_EQ(loaded->GetID(), 42);
        EXPECT_EQ(loaded->GetValueAsString(), property->GetValueAsString()) << c.name;
        // Both 0 and -2 are accepted as comparison results, so this line alone does not prove
        // equal values; the text and byte comparisons around it do.
        EXPECT_EQ(loaded->CompareValue(property.get()) == 0 || loaded->CompareValue(property.get()) == -2,
                  true);
        EXPECT_EQ(Save(*loaded, version), written) << c.name;
    }
}

// ValuesIn copies the cases out of the temporary vector, and the names point to string literals,
// so both remain valid when the tests run later.
INSTANTIATE_TEST_SUITE_P(AllValueKinds, PropertyRecords, ::testing::ValuesIn(KindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The constructor gives an error property its fixed ID 999 and name, which the expected head
// repeats as literals. The value part mixes 8-bit, 32-bit and string fields, so the order of the
// fields matters for reading any of them.
TEST_F(PropertyTest, ErrorRecordHasFixedIdentityAndAllFields)
{
    TPr_Error error(nullptr);
    EXPECT_EQ(error.GetID(), 999);
    EXPECT_EQ(error.GetName(), QStringLiteral("Fehler"));
    error.FehlerNummer = 12;
    error.Schweregrad = 2;
    error.Sender = QStringLiteral("S");
    error.FehlerObjektOrt = 3;
    error.FehlerObjektIndex = -4;
    error.FehlermeldungEinfach = QStringLiteral("kurz");
    error.FehlermeldungErweitert = QStringLiteral("lang");
    for (int version : {17, 16}) {
        const QByteArray expected = ByteBuilder()
                                        .bytes(LongHead(pkError, 999, QStringLiteral("Fehler"), version))
                                        .i32(12)
                                        .u8(2)
                                        .str(QStringLiteral("S"), version)
                                        .u8(3)
                                        .i32(-4)
                                        .str(QStringLiteral("kurz"), version)
                                        .str(QStringLiteral("lang"), version);
        EXPECT_EQ(Save(error, version).toHex(' '), expected.toHex(' '));
        // Loads the hand-built bytes instead of the saved ones, so reading is tested on its own.
        // The text form of the value is the simple message, not the extended one.
        auto loaded = LoadLong(expected, version);
        auto* e = dynamic_cast<TPr_Error*>(loaded.get());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->FehlermeldungErweitert, QStringLiteral("lang"));
        EXPECT_EQ(e->GetValueAsString(), QStringLiteral("kurz"));
    }
}

// Gives the record length as a sum of its parts: 53 bytes in version 17 and 50 in version 16. The
// difference is the name: three characters take six bytes in the newer version and three in the
// older, each after a 4-byte length.
TEST_F(PropertyTest, LongRecordOfAbcHasTheDocumentedLayout)
{
    TPr_Boolean p(1, QStringLiteral("abc"), nullptr);
    // 1 + 22 + 2 + (4 + 6) + 16 + 1 bytes before the value, 3 name bytes in version 16.
    EXPECT_EQ(Save(p, 17).size(), 1 + 22 + 2 + 10 + 16 + 1 + 1);
    EXPECT_EQ(Save(p, 16).size(), 1 + 22 + 2 + 7 + 16 + 1 + 1);
}

TEST_F(PropertyTest, PropSourceValuesAreStoredAsTheirListRecord)
{
    // A name of one character keeps the record short, and the value stays false, so the final byte
    // is 0.
    TPr_Boolean p(1, QStringLiteral("n"), nullptr);
    // Setting one source ID creates the whole list: one row of five columns with the items 1, 5,
    // 0, 0, 0. The flag byte before the list turns to 1, which tells the loader to read a list
    // before the sort order.
    p.SetPropSourceID(1, 5);
    const QByteArray expected = ByteBuilder()
                                    .u8(7)
                                    .u8(pkBoolean)
                                    .i32(1)
                                    .u8(0x09)
                                    .u8(0)
                                    .f64(36526.0)
                                    .i16(0)
                                    .i32(0)
                                    .u8(1)
                                    // 2D list: marker, columns, sorted, duplicates, rows, each row a list
                                    .u8(22)
                                    .i32(5)
                                    .u8(0)
                                    .u8(1)
                                    .i32(1)
                                    .u8(21)
                                    .i32(5)
                                    .i32(1)
                                    .i32(5)
                                    .i32(0)
                                    .i32(0)
                                    .i32(0)
                                    .i16(0)
                                    .str(QStringLiteral("n"), 17)
                                    .i32(0)
                                    .i32(0)
                                    .i32(0)
                                    .i32(0)
                                    .u8(8)
                                    .u8(0);
    EXPECT_EQ(Save(p, 17).toHex(' '), expected.toHex(' '));
    auto loaded = LoadLong(expected, 17);
    EXPECT_EQ(loaded->GetPropSourceID(1), 5);
    ASSERT_TRUE(loaded->PropSourceList());
    EXPECT_EQ(loaded->PropSourceList()->ColCount(), 5);
}

// ---------------------------------------------------------------------------------------------
// Version gates of the base records

TEST_F(PropertyTest, Version2LongRecordDefaultsTheMissingFields)
{
    // In version 2 the name follows directly after the two bytes behind the ID. There is no update
    // date, update number, property status or sort order, and the loader must supply 36526, 0, 0
    // and 0 for them.
    const QByteArray bytes = ByteBuilder()
                                 .u8(7)
                                 .u8(pkBoolean)
                                 .i32(8)
                                 .u8(0)
                                 .u8(0)
                                 .str(QStringLiteral("alt"), 2)
                                 .i32(1)
                                 .i32(2)
                                 .u8(8)
                                 .u8(1);
    auto p = LoadLong(bytes, 2);
    EXPECT_EQ(p->GetID(), 8);
    EXPECT_EQ(p->GetName(), QStringLiteral("alt"));
    EXPECT_EQ(p->GetLastUpdate(), 36526.0);
    EXPECT_EQ(p->GetUpdateNr(), 0);
    EXPECT_EQ(p->GetPropStatus(), 0);
    EXPECT_EQ(p->GetPropSortOrder(), 0);
    EXPECT_EQ(p->GetExternFormatID(), 1);
    EXPECT_EQ(p->GetPropSecurityValue(), 2);
    EXPECT_TRUE(dynamic_cast<TPr_Boolean&>(*p).GetValue_Boolean());
}

TEST_F(PropertyTest, PropertyStatusIsOneByteUntilVersion10)
{
    // Builds the same record for either version, with the status width and the two extra integers
    // depending on the argument. Only the matching branch keeps the fields behind the status
    // aligned.
    auto record = [](int version) {
        ByteBuilder b;
        b.u8(7).u8(pkBoolean).i32(1).u8(0).u8(0).f64(40000).i16(3);
        // 0x81 has its top bit set, so reading it as a signed byte would give -127. The wide value
        // ends in the same byte, so a loader that took only one byte at version 11 would return
        // 0x81 and fail the check.
        if (version <= 10)
            b.u8(0x81);
        else
            b.i32(0x12345681);
        b.i16(4).str(QStringLiteral("p"), version).i32(0).i32(0);
        // These two integers exist from version 11 on; for the version 7 record the source
        // condition ID must come out as 0.
        if (version >= 11)
            b.i32(-4).i32(77);
        b.u8(8).u8(0);
        return b.data();
    };
    auto p7 = LoadLong(record(7), 7);
    EXPECT_EQ(p7->GetPropStatus(), 0x81);
    EXPECT_EQ(p7->GetLastUpdate(), 40000);
    EXPECT_EQ(p7->GetUpdateNr(), 3);
    EXPECT_EQ(p7->GetPropSortOrder(), 4);
    EXPECT_EQ(p7->GetSourceConditionPropID(), 0);
    auto p11 = LoadLong(record(11), 11);
    EXPECT_EQ(p11->GetPropStatus(), 0x12345681);
    EXPECT_EQ(p11->GetSourceConditionPropID(), -4);
    EXPECT_EQ(p11->GetPropertyStatus_AsInteger(), 77);
}

TEST_F(PropertyTest, Version14InlinePropSourceValuesMoveIntoTheList)
{
    // Version 14 keeps four source values inline, with widths of 4, 1, 1 and 4 bytes, between the
    // last common integer and the end byte 8. It has no flag byte after the property status.
    auto record = [](int id, int id2, int v3, int v4) {
        return ByteBuilder()
            .u8(7)
            .u8(pkBoolean)
            .i32(1)
            .u8(0)
            .u8(0)
            .f64(36526)
            .i16(0)
            .i32(0)
            .i16(0)
            .str(QString(), 14)
            .i32(0)
            .i32(0)
            .i32(0)
            .i32(0)
            .i32(id)
            .u8(id2)
            .u8(v3)
            .i32(v4)
            .u8(8)
            .u8(0)
            .data();
    };
    // When all four inline values are zero, no list is created and the property does not count as
    // changed.
    auto none = LoadLong(record(0, 0, 0, 0), 14);
    EXPECT_EQ(none->PropSourceList(), nullptr);
    EXPECT_FALSE(none->GetStatus_Changed());

    // One non-zero value is enough to create the list: 5 gives the row 1, 5, 0, 0, 0, the same row
    // that setting the ID directly produces. The conversion marks the property as changed although
    // the stored status byte is 0.
    auto some = LoadLong(record(5, 0, 0, 0), 14);
    ASSERT_TRUE(some->PropSourceList());
    EXPECT_EQ(some->PropSourceList()->ColCount(), 5);
    ASSERT_EQ(some->PropSourceList()->RowCount(), 1);
    EXPECT_EQ(some->PropSourceList()->GetRow(0)->Items(), (std::vector<std::int32_t>{1, 5, 0, 0, 0}));
    EXPECT_TRUE(some->GetStatus_Changed());
}

TEST_F(PropertyTest, LegacyBlockIsSkipped)
{
    ByteBuilder b;
    b.u8(7)
        .u8(pkBoolean)
        .i32(1)
        .u8(0)
        .u8(0)
        .f64(36526)
        .i16(0)
        .u8(0)
        .i16(0)
        .str(QStringLiteral("x"), 8)
        .i32(0)
        .i32(0);
    // The block starts with marker 20 and a count, followed by entries of 13 bytes, here 5 + 2 *
    // 13 = 31 bytes. It stands where the end byte 8 would otherwise be, so the loader has to use
    // the count to step over it before it checks the end.
    b.u8(20).i32(2);
    for (int i = 0; i < 2; ++i)
        b.u8(1).i32(2).i32(3).i32(4);
    b.u8(8).u8(1);
    auto p = LoadLong(b, 8);
    EXPECT_TRUE(dynamic_cast<TPr_Boolean&>(*p).GetValue_Boolean());
}

TEST_F(PropertyTest, ShortRecordOfVersion3CarriesPropertyStatus)
{
    // Version 3 stores the property status as 32 bits, version 4 as a single byte, and from
    // version 11 it is 32 bits again. The width is therefore not a simple older-or-newer choice.
    const QByteArray v3 =
        ByteBuilder().u8(11).u8(pkBoolean).i32(9).u8(0).u8(0).f64(36526).i16(0).i32(0x55).u8(1);
    auto p3 = LoadShort(v3, 3);
    EXPECT_EQ(p3->GetPropStatus(), 0x55);
    // The value byte follows directly after the one-byte status. Reading four bytes here would
    // swallow the value and run past the end of the record.
    const QByteArray v4 =
        ByteBuilder().u8(11).u8(pkBoolean).i32(9).u8(0).u8(0).f64(36526).i16(0).u8(0x55).u8(1);
    auto p4 = LoadShort(v4, 4);
    EXPECT_EQ(p4->GetPropStatus(), 0x55);
    EXPECT_TRUE(dynamic_cast<TPr_Boolean_Short&>(*p4).GetValue_Boolean());
}

TEST_F(PropertyTest, ShortRecordOfVersion14CarriesOnePropSourceID)
{
    // The short form of version 14 has room for one source ID, placed between status and value. It
    // becomes a list of two columns, not the five that the long form creates.
    const QByteArray v14 =
        ByteBuilder().u8(11).u8(pkBoolean).i32(9).u8(0).u8(0).f64(36526).i16(0).i32(0).i32(33).u8(0);
    auto p = LoadShort(v14, 14);
    ASSERT_TRUE(p->PropSourceList());
    EXPECT_EQ(p->PropSourceList()->ColCount(), 2);
    EXPECT_EQ(p->GetPropSourceID(1), 33);
}

// ---------------------------------------------------------------------------------------------
// Version gates of the kinds

TEST_F(PropertyTest, TextOfVersion10HasNoViewHeight)
{
    // The record ends with the string, so the loader must not try to read a view height and leaves
    // it at -1.
    const QByteArray v10 = ByteBuilder().u8(11).u8(pkText).i32(0).u8(0).u8(0).f64(36526).i16(0).u8(0).str(
        QStringLiteral("abc"), 10);
    auto p = LoadShort(v10, 10);
    EXPECT_EQ(dynamic_cast<TPr_Text_Short&>(*p).GetViewHeight(), -1);
    EXPECT_EQ(p->GetValueAsString(), QStringLiteral("abc"));
}

// Before version 16 the character limit is not written, so a limit that differs from the kind's
// own is lost: 3 becomes 5 again after saving at version 15, but survives at version 16.
TEST_F(PropertyTest, FixedLengthCountIsStoredFromVersion16)
{
    TPr_Char5 p(1, QStringLiteral("c"), nullptr);
    // The limit is set before the value, so the six characters are cut to "abc", as the expected
    // bytes show.
    p.SetMaxCharCount(3);
    p.SetValue_CharN(QStringLiteral("abcdef"));
    const QByteArray v15 = Save(p, 15);
    EXPECT_EQ(v15, ByteBuilder()
                       .bytes(LongHead(pkChar5, 1, QStringLiteral("c"), 15))
                       .str(QStringLiteral("abc"), 15)
                       .i16(-1)
                       .data());
    auto back15 = LoadLong(v15, 15);
    EXPECT_EQ(dynamic_cast<TPr_CharN&>(*back15).GetMaxCharCount(), 5);
    auto back16 = LoadLong(Save(p, 16), 16);
    EXPECT_EQ(dynamic_cast<TPr_CharN&>(*back16).GetMaxCharCount(), 3);

    // The short class takes its kind from the constructor argument, and the same loss applies: the
    // limit 4 comes back as 10, the length that goes with the kind.
    TPr_CharN_Short s(nullptr, nullptr, pkChar10);
    s.SetMaxCharCount(4);
    auto shortBack = LoadShort(Save(s, 15), 15);
    EXPECT_EQ(dynamic_cast<TPr_CharN_Short&>(*shortBack).GetMaxCharCount(), 10);
}

TEST_F(PropertyTest, LinkOfVersion5HasDefaultLinkFields)
{
    // Version 5 ends after the link text, so the type falls back to 1 and both document IDs to 0.
    // Neither this record nor the next has the 16-bit field that newer versions put behind the
    // text.
    const QByteArray v5 = ByteBuilder().u8(11).u8(pkLink).i32(2).u8(0).u8(0).f64(36526).i16(0).u8(0).str(
        QStringLiteral("doc"), 5);
    auto p = LoadShort(v5, 5);
    auto& link = dynamic_cast<TPr_Link_Short&>(*p);
    EXPECT_EQ(link.GetLinkTyp(), 1);
    EXPECT_EQ(link.GetDocumentID(), 0);
    EXPECT_EQ(link.GetDocumentID2(), 0);
    EXPECT_EQ(link.GetValue_Link(), QStringLiteral("doc"));

    // Version 6 adds the type and one document ID; the record ends there, without a second ID.
    const QByteArray v6 = ByteBuilder()
                              .u8(11)
                              .u8(pkLink)
                              .i32(2)
                              .u8(0)
                              .u8(0)
                              .f64(36526)
                              .i16(0)
                              .u8(0)
                              .str(QStringLiteral("doc"), 6)
                              .u8(3)
                              .i32(44);
    auto p6 = LoadShort(v6, 6);
    EXPECT_EQ(dynamic_cast<TPr_Link_Short&>(*p6).GetLinkTyp(), 3);
    EXPECT_EQ(dynamic_cast<TPr_Link_Short&>(*p6).GetDocumentID(), 44);
}

TEST_F(PropertyTest, GraphicLinkOfVersion10HoldsOneConstruction)
{
    // The single construction ID comes first here, whereas the current layout starts with the
    // drawing and puts a list of constructions at the end. Reading the old order with the new
    // layout would mix up the IDs.
    const QByteArray v10 = ByteBuilder()
                               .u8(11)
                               .u8(pkGraphicLink)
                               .i32(2)
                               .u8(0)
                               .u8(0)
                               .f64(36526)
                               .i16(0)
                               .u8(0)
                               .i32(7) // construction ID
                               .i32(3) // drawing
                               .i32(4) // page (from version 9)
                               .u8(1)  // priority
                               .u8(2); // graphic type
    auto p = LoadShort(v10, 10);
    auto& g = dynamic_cast<TPr_GraphicLink_Short&>(*p);
    EXPECT_EQ(g.ConstructionIDList()->Items(), (std::vector<std::int32_t>{7}));
    EXPECT_EQ(g.GetConstructionID(), 7);
    EXPECT_EQ(g.GetZeichnungsID(), 3);
    EXPECT_EQ(g.GetLinkPropertyPageID(), 4);
    EXPECT_EQ(g.GetGraphicTyp(), 2);
    // Turning the single ID into a list marks the property as changed, even though the stored
    // status byte is 0.
    EXPECT_TRUE(g.GetStatus_Changed());
}

TEST_F(PropertyTest, GraphicLinkListLoadDoesNotMarkChanged)
{
    TPr_GraphicLink_Short source(nullptr, nullptr);
    source.SetConstructionID(9);
    source.ResetStatus(false, false);
    TMemoryStream stream;
    source.SaveTo_Stream(stream, 17);
    QByteArray bytes = stream.Bytes();
    // Offset 6 lies behind the marker, the kind and the 4-byte ID. With the byte cleared, a
    // changed state after loading could come only from the load itself, which must fill the list
    // without setting it.
    bytes[6] = 0; // status byte: unchanged
    auto p = LoadShort(bytes, 17);
    EXPECT_FALSE(p->GetStatus_Changed());
    EXPECT_EQ(dynamic_cast<TPr_GraphicLink_Short&>(*p).GetConstructionID(), 9);
}

TEST_F(PropertyTest, DateTimeTypeOfVersion10IsAnInteger)
{
    // In version 10 the type is a 32-bit integer after the three doubles, while the current format
    // stores one byte. The four bytes must all be consumed to keep the stream position right.
    auto record = [](std::int32_t typ) {
        ByteBuilder b;
        b.u8(7).u8(pkDateTime).i32(1).u8(0).u8(0).f64(36526).i16(0).u8(0).i16(0).str(QString(), 10);
        b.i32(0).i32(0).u8(8).i32(0).i32(0).f64(1).f64(0).f64(2).i32(typ);
        return b.data();
    };
    // 300 does not fit in a byte and is replaced by 0; cutting it to its low byte would give 44
    // instead. The value 4 fits and is kept.
    EXPECT_EQ(dynamic_cast<TPr_DateTime&>(*LoadLong(record(300), 10)).GetDateTimeTyp(), 0);
    EXPECT_EQ(dynamic_cast<TPr_DateTime&>(*LoadLong(record(4), 10)).GetDateTimeTyp(), 4);
}

// ---------------------------------------------------------------------------------------------
// Damaged records fail with the stream error

TEST_F(PropertyTest, DamagedRecordsRaiseTheStreamError)
{
    TPr_Text p(1, QStringLiteral("abc"), nullptr);
    p.SetValue_Text(QStringLiteral("Wert"));
    // One intact record serves as the source for the first three kinds of damage, so each failure
    // below comes from the bytes that were altered or cut off.
    const QByteArray good = Save(p, 17);

    // Every truncation fails instead of yielding a value.
    for (int cut = 2; cut < good.size(); ++cut) {
        TMemoryStream stream(good.left(cut));
        stream.SetPosition(2);
        TPr_Text target(0, QString(), nullptr);
        EXPECT_THROW(target.LoadFrom_Stream(stream, 17), EStreamError) << cut;
    }

    // A wrong end byte of the common fields.
    QByteArray badEnd = good;
    // The end byte is the last byte of the head, so its offset is the head length minus one. The
    // assertion confirms that 8 really stands there before it is overwritten.
    const int endIndex = static_cast<int>(LongHead(pkText, 1, QStringLiteral("abc"), 17).data().size()) - 1;
    ASSERT_EQ(badEnd[endIndex], char(8));
    badEnd[endIndex] = 9;
    TMemoryStream s1(badEnd);
    s1.SetPosition(2);
    TPr_Text t1(0, QString(), nullptr);
    EXPECT_THROW(t1.LoadFrom_Stream(s1, 17), EStreamError);

    // A string length the stream cannot hold.
    QByteArray hugeName = good;
    // The length of the name starts at offset 25, after 1 + 22 + 2 bytes. The four little-endian
    // bytes give 2147483647, the largest positive 32-bit length, so it cannot be turned away
    // merely for being negative.
    hugeName[25] = char(0xFF);
    hugeName[26] = char(0xFF);
    hugeName[27] = char(0xFF);
    hugeName[28] = char(0x7F);
    TMemoryStream s2(hugeName);
    s2.SetPosition(2);
    TPr_Text t2(0, QString(), nullptr);
    EXPECT_THROW(t2.LoadFrom_Stream(s2, 17), EStreamError);

    // A prop-source flag whose list record does not start with its marker.
    QByteArray badMarker = ByteBuilder()
                               .u8(7)
                               .u8(pkBoolean)
                               .i32(1)
                               .u8(0)
                               .u8(0)
                               .f64(36526)
                               .i16(0)
                               .i32(0)
                               .u8(1)
                               .u8(21)
                               .i32(0)
                               .data();
    TMemoryStream s3(badMarker);
    s3.SetPosition(2);
    TPr_Boolean t3(0, QString(), nullptr);
    EXPECT_THROW(t3.LoadFrom_Stream(s3, 17), EStreamError);
}

TEST_F(PropertyTest, AnsiStringsUseTheWesternCodePage)
{
    TMemoryStream stream;
    // Version 16 writes one byte per character after a 4-byte length. The euro sign becomes 80,
    // which separates Windows-1252 from Latin-1, and the Chinese character has no place in the
    // code page and is stored as a question mark, 3f.
    WriteStringToStream(stream, QStringLiteral("€ä\u4e2d"), 16);
    EXPECT_EQ(stream.Bytes(), Hex("03000000 80 e4 3f"));
    stream.SetPosition(0);
    QString back;
    // The call returns the length 3 and delivers the text through its last argument. The replaced
    // character stays a question mark, so saving at this version can lose text.
    EXPECT_EQ(ReadStringFromStream(stream, 16, back), 3);
    EXPECT_EQ(back, QStringLiteral("€ä?"));
}
