/*
 * Checks a dictionary from numeric ids to texts that is loaded from a flat list of alternating ids
 * and texts and saved in the same form. Filled supplies a dictionary with two known entries, and
 * ExpectUnchanged compares against exactly those, so a test can show that a refused load or a
 * failed Init altered nothing. The kind of fault decides the exception: EVariantError for the
 * package's shape, EConvertError for an unreadable id and EListError for a duplicate. The Init
 * tests depend on which server a TServerRegistry has registered while they run.
 */
#include "LangList.h"
#include "Com.h"
#include "ServerTestEnvironment.h"
#include "SysUtils.h"
#include "SystemErrors.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
QStringList Strings(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

TLangList Filled()
{
    TLangList list;
    list.addRes(100001, QStringLiteral("Haus"));
    list.addRes(1100006, QStringLiteral("OK"));
    return list;
}

// The count is compared as well as the texts, so an entry left over from a refused package fails
// too.
void ExpectUnchanged(const TLangList& list)
{
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.getRes(100001), QStringLiteral("Haus"));
    EXPECT_EQ(list.getRes(1100006), QStringLiteral("OK"));
}
} // namespace

TEST(LangListTest, PackageOfFourStringsYieldsTwoEntries)
{
    TLangList list;
    list.LoadFromVariant(Strings({"100001", "Haus", "100002", "Dach"}));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.getRes(100002), QStringLiteral("Dach"));
    EXPECT_EQ(list.getRes(100001), QStringLiteral("Haus"));
    // An unknown id reads as an empty string and raises nothing.
    EXPECT_EQ(list.getRes(7), QString());
}

TEST(LangListTest, SaveAndLoadRoundTripOnAnotherInstance)
{
    TLangList source;
    source.addRes(100018, QStringLiteral("Walmdach / Längsseite"));
    source.addRes(1100016, QStringLiteral("A&lle Ja"));
    // Edge cases of the format: a negative id with an empty text, and the largest 32-bit id.
    source.addRes(-5, QString());
    source.addRes(2147483647, QStringLiteral("max"));
    const QVariant package = source.SaveAsVariant();
    ASSERT_EQ(package.typeId(), QMetaType::QStringList);
    const QStringList elements = package.toStringList();
    ASSERT_EQ(elements.size(), 8);
    // Each pair is looked up by its id, so the test does not depend on the order in which the
    // entries are saved.
    for (qsizetype k = 0; k < elements.size(); k += 2)
        EXPECT_EQ(source.getRes(elements[k].toInt()), elements[k + 1]);

    TLangList copy;
    // An entry the package lacks: the equal Items below show that loading replaces the old content
    // and does not merge with it.
    copy.addRes(1, QStringLiteral("alt"));
    copy.LoadFromVariant(package);
    EXPECT_EQ(copy.Items(), source.Items());
}

TEST(LangListTest, EmptyDictionaryIsTheUnassignedVariant)
{
    TLangList empty;
    // Saving nothing gives an invalid variant, while loading takes an empty list, not an invalid
    // variant, as an empty table.
    EXPECT_FALSE(empty.SaveAsVariant().isValid());
    TLangList list = Filled();
    list.LoadFromVariant(QStringList());
    EXPECT_EQ(list.Count(), 0) << "an empty array is an empty table";
    list.LoadFromVariant(
        QVariantList{QStringLiteral("5"), QStringLiteral("fünf"), 6, QStringLiteral("sechs")});
    // A list of variants is accepted like a list of strings, and its ids may be texts or integers
    // side by side.
    EXPECT_EQ(list.getRes(5), QStringLiteral("fünf"));
    EXPECT_EQ(list.getRes(6), QStringLiteral("sechs"));
}

TEST(LangListTest, AddingAnIdTwiceRaisesTheDuplicateError)
{
    TLangList list = Filled();
    EXPECT_THROW(list.addRes(100001, QStringLiteral("anders")), EListError);
    ExpectUnchanged(list);
}

// A refused package leaves the dictionary as it was: nothing is read past its end and no entry of
// it is kept.
TEST(LangListTest, RefusedPackagesLeaveTheDictionaryUnchanged)
{
    struct Case
    {
        const char* what;
        QVariant package;
        std::function<void(const QVariant&, TLangList&)> expectThrow;
    };
    // The argument serves only for its type: decltype names the exception class that EXPECT_THROW
    // needs at compile time, so that each row of the table can carry its own.
    const auto throws = [](auto exceptionTag) {
        return [](const QVariant& v, TLangList& list) {
            EXPECT_THROW(list.LoadFromVariant(v), decltype(exceptionTag));
        };
    };
    // Some faults come after valid pairs: in "7 a 8 b 7 c" the third pair is the bad one, so
    // entries taken over too early would show. 2147483648 is one more than a 32-bit id can hold.
    const Case cases[] = {
        {"unassigned", QVariant(), throws(EVariantError(QString()))},
        {"not an array", QVariant(42), throws(EVariantError(QString()))},
        {"odd count", Strings({"100001", "Haus", "100002"}), throws(EVariantError(QString()))},
        {"single element", Strings({"100001"}), throws(EVariantError(QString()))},
        {"duplicate id", Strings({"7", "a", "8", "b", "7", "c"}), throws(EListError(QString()))},
        {"id not decimal", Strings({"7", "a", "x8", "b"}), throws(EConvertError(QString()))},
        {"id hexadecimal", Strings({"$10", "a"}), throws(EConvertError(QString()))},
        {"id out of range", Strings({"2147483648", "a"}), throws(EConvertError(QString()))},
        {"nested list", QVariantList{QStringLiteral("7"), QVariantList{}}, throws(EVariantError(QString()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dictionary for each case, so that one failure does not spill into the next.
        TLangList list = Filled();
        c.expectThrow(c.package, list);
        ExpectUnchanged(list);
    }
}

TEST(LangListTest, OddPackageNamesTheProblem)
{
    TLangList list;
    try {
        list.LoadFromVariant(Strings({"1", "a", "2"}));
        // Reached only if the load did not throw. The try block stands in for EXPECT_THROW because
        // the message is examined as well.
        ADD_FAILURE();
    } catch (const EVariantError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("3 elements"))) << e.what();
    }
    try {
        list.LoadFromVariant(Strings({"1", "a", "1", "b"}));
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Duplicates not allowed"))) << e.what();
    }
}

TEST(LangListTest, InitWithoutARegisteredServerFailsAndKeepsTheTexts)
{
    // Nothing is registered in it, so Init cannot find the class and has to fail before it touches
    // the texts.
    TServerRegistry emptyRegistry;
    TLangList list = Filled();
    try {
        list.Init(true, lsdeu);
        ADD_FAILURE();
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
    }
    ExpectUnchanged(list);
}

TEST(LangListTest, InitForOtherLanguagesKeepsTheOldTexts)
{
    TServerRegistry registry;
    ASSERT_EQ(registry.RegisterLangServer(), S_OK);
    TLangList list = Filled();
    // The server is registered and Init succeeds, yet a language without a table of its own must
    // neither clear nor replace the texts.
    list.Init(true, lsfra);
    ExpectUnchanged(list);
    list.Init(true, lsgre);
    ExpectUnchanged(list);
}
