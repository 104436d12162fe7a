// Picture and stream properties: their records, the readers' checks and the copy rules.
#include "OldRecordHeads.h"

#include "UniversalList.h"

using namespace UniObject;

namespace {
// The length is given because the data contains zero bytes; without it the array would end after
// "BM\x3A", 3 bytes instead of 12. The escape \x00 ends at the "p", which is not a hex digit. Keep
// that in mind when changing the text behind it.
const QByteArray BmpBytes = QByteArray("BM\x3A\x00\x00\x00pixels", 12);
const QByteArray PngBytes = QByteArray("\x89PNG\r\n\x1A\n", 8);

// Builds the stored form of a picture: a 4-byte length, the file bytes, then one type byte. For
// BmpBytes that is 4 + 12 + 1 = 17 bytes. The length counts the file bytes alone, without the type
// byte.
QByteArray PictureRecord(const QByteArray& Bytes, int Typ)
{
    return ByteBuilder().i32(Bytes.size()).bytes(Bytes).u8(Typ);
}

using PictureTest = PropertyTest;
using StreamTest = PropertyTest;
} // namespace

TEST_F(PictureTest, GraphicTypesFromSignatures)
{
    // An enhanced metafile is known by its record type 1 at the start and " EMF" at offset 40, so
    // 44 bytes are the least that can hold both marks.
    QByteArray emf(44, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");
    // The edge cases are the empty array, which is gtNone and not gtOther, and a lone "B", which
    // is one byte short of a bitmap signature and so counts as gtOther. Both kinds of metafile
    // share one type.
    const std::pair<QByteArray, TGraphicTyp> cases[] = {
        {QByteArray(), gtNone},
        {BmpBytes, gtBitmap},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), gtJPEG},
        {QByteArray("\x00\x00\x01\x00\x01\x00", 6), gtIcon},
        {emf, gtMetafile},
        {QByteArray("\xD7\xCD\xC6\x9A\x00\x00", 6), gtMetafile},
        {PngBytes, gtOther},
        {QByteArray("B"), gtOther},
    };
    for (const auto& [bytes, typ] : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        // The type is asked for twice, by the static function and by a loaded picture, because
        // both ways have to agree.
        EXPECT_EQ(TPicture::GraphicTypOf(bytes), typ);
        TPicture picture;
        picture.LoadFromFileImage(bytes);
        EXPECT_EQ(picture.GraphicTyp(), typ);
        EXPECT_EQ(picture.Empty(), bytes.isEmpty());
    }
}

TEST_F(PictureTest, LongRecordWithoutAndWithPicture)
{
    TPr_Image image(60, QStringLiteral("Foto"), nullptr);
    const ByteBuilder head = LongHead(pkImage, 60, QStringLiteral("Foto"), 17);
    // Without a picture the length is -1 and no type byte follows; the format comes next. 35 and
    // 45 are the width and height that a new property starts with.
    const QByteArray none = ByteBuilder().bytes(head).i32(-1).i32(0).i16(35).i16(45);
    EXPECT_EQ(Save(image, 17), none);
    auto read = LoadLong(none, 17);
    EXPECT_EQ(static_cast<TPr_Image*>(read.get())->GetValue_Image(), nullptr);

    // An empty picture is stored as none.
    image.SetValue_Image(nullptr);
    // Setting nullptr leaves an empty picture object behind, so a non-null pointer does not mean
    // that there is an image. Saving looks at the content and still writes -1.
    ASSERT_NE(image.GetValue_Image(), nullptr);
    EXPECT_EQ(Save(image, 17), none);

    TPicture bmp(gtBitmap, BmpBytes);
    image.SetValue_Image(&bmp);
    image.SetFormatDef(3);
    image.SetMaxWidth(200);
    image.SetMaxHeight(150);
    // The picture record takes the place of the -1, with type byte 1 for a bitmap. Format, width
    // and height follow it just as they do without a picture.
    const QByteArray with =
        ByteBuilder().bytes(head).bytes(PictureRecord(BmpBytes, 1)).i32(3).i16(200).i16(150);
    EXPECT_EQ(Save(image, 17), with);
    read = LoadLong(with, 17);
    auto* copy = static_cast<TPr_Image*>(read.get());
    ASSERT_NE(copy->GetValue_Image(), nullptr);
    EXPECT_EQ(*copy->GetValue_Image(), bmp);
    EXPECT_EQ(copy->GetMaxWidth(), 200);
    EXPECT_EQ(copy->GetMaxHeight(), 150);
    EXPECT_EQ(copy->GetValueAsString(), QStringLiteral("Image"));
    EXPECT_EQ(Save(*copy, 17), with);

    // Before version 11 no display size follows the format.
    auto old =
        LoadLong(ByteBuilder().bytes(OldLongHead(pkImage, 60, QStringLiteral("F"), 10)).i32(-1).i32(7), 10);
    // The version 10 record ends after the format, here 7. Width and height keep their starting
    // values 35 and 45, and the reader must not try to fetch them from the stream.
    auto* oldImage = static_cast<TPr_Image*>(old.get());
    EXPECT_EQ(oldImage->GetFormatDef(), 7);
    EXPECT_EQ(oldImage->GetMaxWidth(), 35);
    EXPECT_EQ(oldImage->GetMaxHeight(), 45);
}

TEST_F(PictureTest, OtherGraphicsKeepTheirBytes)
{
    TPr_Image_Short image(nullptr, nullptr);
    TPicture png;
    png.LoadFromFileImage(PngBytes);
    image.SetValue_Image(&png);
    // Type byte 10 stands for gtOther. In the short form nothing follows the picture record,
    // neither a format nor a display size.
    const QByteArray bytes = ByteBuilder().bytes(ShortHead(pkImage, 0)).bytes(PictureRecord(PngBytes, 10));
    EXPECT_EQ(Save(image, 17), bytes);
    auto read = LoadShort(bytes, 17);
    auto* copy = static_cast<TPr_Image_Short*>(read.get());
    ASSERT_NE(copy->GetValue_Image(), nullptr);
    EXPECT_EQ(copy->GetValue_Image()->GraphicTyp(), gtOther);
    EXPECT_EQ(copy->GetValue_Image()->FileImage(), PngBytes);

    // A type byte nobody writes leaves no picture, but the record is read to its end.
    auto unknown =
        LoadShort(ByteBuilder().bytes(ShortHead(pkImage, 0)).bytes(PictureRecord(PngBytes, 7)), 17);
    EXPECT_EQ(static_cast<TPr_Image_Short*>(unknown.get())->GetValue_Image(), nullptr);
    // A length of 0 is also read as no picture, and in this case no type byte is expected after
    // it.
    auto zero = LoadShort(ByteBuilder().bytes(ShortHead(pkImage, 0)).i32(0), 17);
    EXPECT_EQ(static_cast<TPr_Image_Short*>(zero.get())->GetValue_Image(), nullptr);
}

TEST_F(PictureTest, PictureAsStream)
{
    TPr_Image_Short image(nullptr, nullptr);
    TPicture bmp(gtBitmap, BmpBytes);
    image.SetValue_Image(&bmp);
    // Clears the changed flag so that the check further down can tell whether the stream setter
    // sets it.
    image.ResetStatus(false, false);

    TMemoryStream record;
    // A byte that is already in the target stream. It is gone from the result, so the getter
    // replaces the stream's content and does not append to it.
    record.WriteByte(0xEE);
    image.GetValue_ImageAsStream(record);
    EXPECT_EQ(record.Bytes(), PictureRecord(BmpBytes, 1));

    TMemoryStream empty;
    // An empty stream is valid input: it removes the picture and still returns true.
    EXPECT_TRUE(image.SetValue_ImageAsStream(empty));
    EXPECT_EQ(image.GetValue_Image(), nullptr);

    // Goes back to the length field, so that the setter reads the record from its start.
    record.SetPosition(0);
    EXPECT_TRUE(image.SetValue_ImageAsStream(record));
    ASSERT_NE(image.GetValue_Image(), nullptr);
    EXPECT_EQ(*image.GetValue_Image(), bmp);
    // The picture was removed and set again, yet the property is not marked as changed. A caller
    // that relies on the changed flag after this setter has to set it itself.
    EXPECT_FALSE(image.GetStatus_Changed());

    // A record that ends inside its bytes, or claims more than there is.
    TMemoryStream cut(PictureRecord(BmpBytes, 1).left(10));
    // The 10 bytes hold the length and only 6 of the 12 picture bytes. A false result does not
    // leave the old picture in place: the bitmap set before is gone as well.
    EXPECT_FALSE(image.SetValue_ImageAsStream(cut));
    EXPECT_EQ(image.GetValue_Image(), nullptr);
    // Claims nearly 2 GB with a single byte behind it. The negative length below is refused too.
    TMemoryStream huge(ByteBuilder().i32(0x7FFFFFF0).u8(1));
    EXPECT_FALSE(image.SetValue_ImageAsStream(huge));
    TMemoryStream negative(ByteBuilder().i32(-7).u8(1));
    EXPECT_FALSE(image.SetValue_ImageAsStream(negative));
}

TEST_F(PictureTest, StandardValueAndAssign)
{
    TPr_Image definition(60, QStringLiteral("Foto"), nullptr);
    TPicture bmp(gtBitmap, BmpBytes);
    definition.SetValue_Image(&bmp);
    definition.SetMaxWidth(99);
    TPr_Image_Short value(&definition, nullptr);
    value.ResetStatus(false, false);
    value.SetStandardValue();
    ASSERT_NE(value.GetValue_Image(), nullptr);
    // The value gets a picture of its own with equal content, so changing it later leaves the
    // definition as it was. Taking the standard value also marks the property as changed.
    EXPECT_NE(value.GetValue_Image(), definition.GetValue_Image());
    EXPECT_EQ(*value.GetValue_Image(), bmp);
    EXPECT_TRUE(value.GetStatus_Changed());

    TPr_Image copy(1, QString(), nullptr);
    copy.Assign(&definition);
    EXPECT_EQ(copy.GetMaxWidth(), 99);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Foto"));
    ASSERT_NE(copy.GetValue_Image(), nullptr);
    EXPECT_NE(copy.GetValue_Image(), definition.GetValue_Image());
    // As with multi-lists, the value-only calls do nothing for pictures, and Assign is the way to
    // copy one. Unlike them it also takes over the name and the maximum width.
    EXPECT_FALSE(copy.AssignValue(&definition));
    EXPECT_EQ(copy.CompareValue(&definition), -2);

    TPr_Image_Short other(nullptr, nullptr);
    other.Assign(&value);
    EXPECT_EQ(*other.GetValue_Image(), bmp);
    TPr_Text text(1, QString(), nullptr);
    value.SetSourceProperty(&text);
    // The standard value can only come from an image definition. With a text property as source
    // the call throws and does not quietly leave the value alone.
    EXPECT_THROW(value.SetStandardValue(), EInvalidCast);
}

// ---------------------------------------------------------------------------------------------
// Streams

TEST_F(StreamTest, NoStreamVersusAnEmptyStream)
{
    TPr_Stream longStream(70, QStringLiteral("Daten"), nullptr);
    const ByteBuilder head = LongHead(pkStream, 70, QStringLiteral("Daten"), 17);
    // In the long form -1 means no stream and 0 means a stream without bytes. The two stay apart
    // through saving and loading.
    EXPECT_EQ(Save(longStream, 17), ByteBuilder().bytes(head).i32(-1).data());
    EXPECT_EQ(
        static_cast<TPr_Stream*>(LoadLong(ByteBuilder().bytes(head).i32(-1), 17).get())->GetValue_Stream(),
        nullptr);

    longStream.PrepareStream();
    const QByteArray emptyLong = ByteBuilder().bytes(head).i32(0);
    EXPECT_EQ(Save(longStream, 17), emptyLong);
    auto read = LoadLong(emptyLong, 17);
    ASSERT_NE(static_cast<TPr_Stream*>(read.get())->GetValue_Stream(), nullptr);
    EXPECT_EQ(static_cast<TPr_Stream*>(read.get())->GetValue_Stream()->Size(), 0);

    // The short form keeps a stream only when it holds bytes.
    TPr_Stream_Short shortStream(nullptr, nullptr);
    shortStream.PrepareStream();
    const QByteArray emptyShort = ByteBuilder().bytes(ShortHead(pkStream, 0)).i32(0);
    EXPECT_EQ(Save(shortStream, 17), emptyShort);
    // The short form writes 0 for an empty stream too, but reads 0 back as nullptr. Saving and
    // loading thus turns an empty stream into none.
    EXPECT_EQ(static_cast<TPr_Stream_Short*>(LoadShort(emptyShort, 17).get())->GetValue_Stream(), nullptr);

    shortStream.PrepareStream()->Write("abc", 3);
    const QByteArray bytes = ByteBuilder().bytes(ShortHead(pkStream, 0)).i32(3).bytes("abc");
    EXPECT_EQ(Save(shortStream, 17), bytes);
    auto withBytes = LoadShort(bytes, 17);
    auto* copy = static_cast<TPr_Stream_Short*>(withBytes.get());
    ASSERT_NE(copy->GetValue_Stream(), nullptr);
    EXPECT_EQ(copy->GetValue_Stream()->Bytes(), QByteArray("abc"));
    // After loading the position is at the start, so a caller can read at once without seeking.
    EXPECT_EQ(copy->GetValue_Stream()->Position(), 0);
    EXPECT_EQ(copy->GetValueAsString(), QStringLiteral("Stream"));
    // The size is that of a bare short property of the same kind plus the 3 bytes held.
    EXPECT_EQ(copy->GetSaveSize(), TPropertyObject_Short(nullptr, nullptr, pkStream).GetSaveSize() + 3);
}

TEST_F(StreamTest, CountsBeyondTheRecordAreRefused)
{
    UniObject::ErrorsAsMessage = false;
    // Three bytes follow the count: 4 is one too many, 0x7FFFFFFF is the largest 32-bit value, and
    // -2 is negative without being the -1 that marks a missing stream.
    for (const std::int32_t count : {4, 0x7FFFFFFF, -2}) {
        SCOPED_TRACE(count);
        EXPECT_THROW(LoadShort(ByteBuilder().bytes(ShortHead(pkStream, 0)).i32(count).bytes("abc"), 17),
                     EStreamError);
    }
}

TEST_F(StreamTest, SetterCopiesAllBytes)
{
    TPr_Stream_Short value(nullptr, nullptr);
    value.ResetStatus(false, false);
    TMemoryStream source(QByteArray("0123456789"));
    // With the position at 6 only 4 bytes are left to read, but the setter has to copy all 10,
    // whatever the position of the source.
    source.SetPosition(6);
    value.SetValue_Stream(&source);
    EXPECT_TRUE(value.GetStatus_Changed());
    ASSERT_NE(value.GetValue_Stream(), &source);
    EXPECT_EQ(value.GetValue_Stream()->Bytes(), source.Bytes());
    value.ResetStatus(false, false);
    value.SetValue_Stream(nullptr);
    EXPECT_EQ(value.GetValue_Stream(), nullptr);
    // Removing the stream is a change like any other and sets the flag again.
    EXPECT_TRUE(value.GetStatus_Changed());

    TPr_Stream definition(70, QStringLiteral("Daten"), nullptr);
    definition.PrepareStream()->Write("xy", 2);
    TPr_Stream_Short standard(&definition, nullptr);
    // The short value copies the stream of its definition, as a picture does.
    standard.SetStandardValue();
    ASSERT_NE(standard.GetValue_Stream(), nullptr);
    EXPECT_EQ(standard.GetValue_Stream()->Bytes(), QByteArray("xy"));
}

TEST_F(StreamTest, ExtendedStreamAssignModeHandsTheStreamOver)
{
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        TUniversalList list;
        // The mode belongs to the object list. The target below has no owner, so Assign can only
        // learn the mode through the source and the list its object is in.
        list.SetExtendedStreamAssignMode(extended);
        TUniversalObject* owner = list.NewItem(1, 0, 1, QStringLiteral("Quelle"));
        auto* source =
            static_cast<TPr_Stream_Short*>(owner->PreparePropertyListShort()->NewItem(nullptr, pkStream));
        source->PrepareStream()->Write("daten", 5);
        // Kept for comparing addresses only: equal content alone could not tell a handed-over
        // stream from a copied one.
        const TMemoryStream* held = source->GetValue_Stream();
        TPr_Stream_Short target(nullptr, nullptr);
        target.Assign(source);
        ASSERT_NE(target.GetValue_Stream(), nullptr);
        EXPECT_EQ(target.GetValue_Stream()->Bytes(), QByteArray("daten"));
        if (extended) {
            EXPECT_EQ(target.GetValue_Stream(), held);
            // In extended mode Assign changes its source: the stream moves to the target and the
            // source is left with none, so one property owns it at a time. Code that still needs
            // the source's bytes must not use this mode.
            EXPECT_EQ(source->GetValue_Stream(), nullptr);
        } else {
            EXPECT_NE(target.GetValue_Stream(), held);
            EXPECT_EQ(source->GetValue_Stream()->Bytes(), QByteArray("daten"));
        }
    }
}

TEST_F(StreamTest, AssignExTakesTheStream)
{
    TPr_Stream source(70, QStringLiteral("Daten"), nullptr);
    source.PrepareStream()->Write("abc", 3);
    const TMemoryStream* held = source.GetValue_Stream();
    TPr_Stream target(1, QString(), nullptr);
    // Gives the target a stream of its own, which has to make way for the one taken over.
    target.PrepareStream()->Write("alt", 3);
    target.AssignEx(&source);
    // AssignEx moves the stream without any list or mode being involved; the same object now
    // belongs to the target and the source holds nullptr.
    EXPECT_EQ(target.GetValue_Stream(), held);
    EXPECT_EQ(source.GetValue_Stream(), nullptr);
    EXPECT_EQ(target.GetName(), QStringLiteral("Daten"));
    EXPECT_FALSE(target.IsPropertyToView());
}
