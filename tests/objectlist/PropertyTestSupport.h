/*
 * Runs property tests under a fixed clock and the C locale, and turns properties into bytes and
 * back. SetUp installs both and TearDown takes the clock out again. Save gives the bytes a
 * property writes, LoadLong and LoadShort rebuild a property from such bytes, and Common, LongHead
 * and ShortHead build the expected bytes by hand, so writing and reading can be checked apart from
 * each other.
 */
#pragma once

// Shared setup of the property tests: a fixed clock, collected messages and record helpers.

#include "ByteBuilder.h"
#include "PropertyDateTime.h"
#include "PropertyFactory.h"
#include "PropertyMultiList.h"
#include "PropertyNumeric.h"
#include "PropertyPicture.h"
#include "PropertyTable.h"
#include "PropertyText.h"
#include "StreamText.h"
#include "TestHelpers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <memory>

// 2023-03-15 12:34:56.789 as days since 1899-12-30.
constexpr double FixedNow = 45000.0 + (12 * 3600 + 34 * 60 + 56.789) / 86400.0;
// 45296 of 86400 seconds, about 0.52426 of a day: the time of FixedNow without its 0.789 seconds.
constexpr double FixedTimeWholeSeconds = (12 * 3600 + 34 * 60 + 56) / 86400.0;
constexpr double FixedNowWholeSeconds = 45000.0 + FixedTimeWholeSeconds;

class PropertyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UniObject::SetClock([] { return FixedNow; });
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // The clock is set outside the fixture object, so the fixed one would otherwise outlast
        // this test.
        UniObject::SetClock({});
        QLocale::setDefault(QLocale::c());
    }

    static QByteArray Save(const TCustomPropertyObject& Property, int Version)
    {
        TMemoryStream stream;
        Property.SaveTo_Stream(stream, Version);
        return stream.Bytes();
    }

    // Reads a record as the list readers do: start byte and kind byte first, then the property.
    static std::unique_ptr<TPropertyObject> LoadLong(const QByteArray& Bytes, int Version)
    {
        TMemoryStream stream(Bytes);
        EXPECT_EQ(stream.ReadByte(), pmPropertyStart);
        const auto kind = static_cast<TPropertyKind>(stream.ReadByte());
        auto property = UniObject::CreateLongProperty(kind, 0, QString(), nullptr);
        property->LoadFrom_Stream(stream, Version);
        // Nothing may be left over: a loader that stops short of the record's end fails here even
        // if its values look right.
        EXPECT_EQ(stream.Remaining(), 0);
        return property;
    }
    static std::unique_ptr<TPropertyObject_Short> LoadShort(const QByteArray& Bytes, int Version)
    {
        TMemoryStream stream(Bytes);
        EXPECT_EQ(stream.ReadByte(), pmShortPropertyStart);
        const auto kind = static_cast<TPropertyKind>(stream.ReadByte());
        auto property = UniObject::CreateShortProperty(nullptr, kind, nullptr);
        property->LoadFrom_Stream(stream, Version);
        EXPECT_EQ(stream.Remaining(), 0);
        return property;
    }

    // The common part of a property that has only been created: status new and changed.
    static ByteBuilder Common(int Kind, int ID, int Status = 0x09)
    {
        ByteBuilder b;
        // The order and widths are the record layout itself; a changed field here shifts all bytes
        // behind it.
        b.u8(Kind).i32(ID).u8(Status).u8(0).f64(36526.0).i16(0).i32(0).u8(0);
        return b;
    }
    static ByteBuilder LongHead(int Kind, int ID, const QString& Name, int Version)
    {
        ByteBuilder b;
        b.u8(7).bytes(Common(Kind, ID)).i16(0).str(Name, Version).i32(0).i32(0).i32(0).i32(0).u8(8);
        return b;
    }
    static ByteBuilder ShortHead(int Kind, int ID)
    {
        ByteBuilder b;
        b.u8(11).bytes(Common(Kind, ID));
        return b;
    }

    // GoogleTest builds a new fixture for each test, so a test counts its own messages from its
    // own collector.
    MessageCollector messages;
};
