/*
 * Checks single properties without a list, in two forms: the long form is a definition with ID,
 * name and range, and the _Short form is a value that may point to such a definition. A short
 * value takes its ID, its range checks and its standard value from the definition handed to its
 * constructor, so tests build the long object first and keep it alive. Refused values are reported
 * as texts that the fixture collects in messages, while the setter leaves the old value standing.
 * Dates and times come from the fixture's fixed clock. New properties start as changed, so tests
 * of the change mark call ResetStatus first.
 */
#include "PropertyTestSupport.h"

#include <limits>

using namespace UniObject;

// ---------------------------------------------------------------------------------------------
// Creation and base behaviour

TEST_F(PropertyTest, FactoryCreatesEveryKindWithClassAndRefusesTheOthers)
{
    // Walks through every kind number, so a kind added to the enumeration is tested here without
    // further work and has to fit one of the groups below.
    for (int kind = 0; kind < PropertyKindCount; ++kind) {
        const auto k = static_cast<TPropertyKind>(kind);
        // These three kinds have a number but no class. The factory answers nullptr for them
        // instead of throwing, and the continue keeps the null pointers away from the checks
        // further down.
        if (k == pkZOTAUser || k == pkMultiBit || k == pkTableFormel) {
            EXPECT_EQ(CreateLongProperty(k, 1, QString(), nullptr), nullptr);
            EXPECT_EQ(CreateShortProperty(nullptr, k, nullptr), nullptr);
            continue;
        }
        // Wide strings are refused by an exception in both forms; the text is compared for the
        // long form.
        if (k == pkWideString) {
            try {
                CreateLongProperty(k, 1, QString(), nullptr);
                // Reached when nothing was thrown. Without it a factory that quietly returns would
                // pass, because the comparison stands in the catch block.
                FAIL();
            } catch (const ETravikError& e) {
                EXPECT_EQ(
                    e.Message(),
                    QStringLiteral("Die Programmseitige Unterstützung für Unicode ist nicht aktiviert!"));
            }
            EXPECT_THROW(CreateShortProperty(nullptr, k, nullptr), ETravikError);
            continue;
        }
        auto longForm = CreateLongProperty(k, 1, QStringLiteral("n"), nullptr);
        ASSERT_TRUE(longForm) << kind;
        EXPECT_EQ(longForm->PropertyKind(), k);
        // pkError exists as a long form, which was created just above, but the short factory
        // throws for it.
        if (k == pkError) {
            try {
                CreateShortProperty(nullptr, k, nullptr);
                FAIL();
            } catch (const ETravikError& e) {
                EXPECT_EQ(e.Message(),
                          QStringLiteral("Die angeforderte Eigenschaftsart wird nicht unterstützt."));
            }
            continue;
        }
        // The long form goes in as the definition, and the short one takes over its ID 1.
        auto shortForm = CreateShortProperty(longForm.get(), k, nullptr);
        ASSERT_TRUE(shortForm) << kind;
        EXPECT_EQ(shortForm->PropertyKind(), k);
        EXPECT_EQ(shortForm->GetID(), longForm->GetID());
    }
    // A name does not depend on the factory: pkWideString has one although it cannot be created,
    // while pkTableFormel yields an empty string. pkMultilist is written with a capital L in its
    // text.
    EXPECT_EQ(PropertyKindName(pkMultilist), QStringLiteral("pkMultiList"));
    EXPECT_EQ(PropertyKindName(pkTableFormel), QString());
    EXPECT_EQ(PropertyKindName(pkWideString), QStringLiteral("pkWideString"));
}

TEST_F(PropertyTest, NewPropertyStartsNewAndChanged)
{
    TPr_LongInt p(3, QStringLiteral("n"), nullptr);
    EXPECT_TRUE(p.GetStatus_New());
    EXPECT_TRUE(p.GetStatus_Changed());
    // A fixed start day and not the clock reading: in the day count where 45000 is 15.03.23, 36526
    // is 01.01.2000.
    EXPECT_EQ(p.GetLastUpdate(), 36526.0);
    EXPECT_EQ(p.GetUpdateNr(), 0);
    EXPECT_EQ(p.GetPropServerInfo(), siNone);
    EXPECT_EQ(p.PropSourceList(), nullptr);
    EXPECT_TRUE(p.HasPropertyChanges(stPropertyNew));

    // Clears the marks set by the constructor. stAll still matches afterwards because it selects
    // regardless of status, while stAllChanging needs a mark.
    p.ResetStatus(false, false);
    EXPECT_FALSE(p.GetStatus_Changed());
    EXPECT_TRUE(p.HasPropertyChanges(stAll));
    EXPECT_FALSE(p.HasPropertyChanges(stAllChanging));

    // Sort order 0 on a fresh property sets no mark, but SetName does, even though the name was
    // "n" before.
    p.SetPropSortOrder(0);
    EXPECT_FALSE(p.GetStatus_Changed());
    p.SetName(QStringLiteral("n"));
    EXPECT_TRUE(p.GetStatus_Changed());

    p.ResetStatus(false, false);
    // Marking for deletion also counts as a change.
    p.SetStatus_Deleted(true);
    EXPECT_TRUE(p.GetStatus_Changed());
    EXPECT_TRUE(p.HasPropertyChanges(stPropertyToDelete));
    // The change mark is cleared before the deletion is withdrawn. In the other order the check
    // below could not show that SetStatus_Deleted(false) sets no mark of its own.
    p.SetStatus_Changed(false);
    p.SetStatus_Deleted(false);
    EXPECT_FALSE(p.GetStatus_Changed());
    p.SetEmpty(false);
    EXPECT_TRUE(p.GetStatus_Changed());
}

TEST_F(PropertyTest, PropSourceValuesFollowTheSetterRules)
{
    TPr_Text p(1, QString(), nullptr);
    p.ResetStatus(false, false);
    // Writing 0 where nothing is stored creates no source list and sets no change mark, so
    // properties without sources stay without one.
    p.SetPropSourceID(1, 0);
    EXPECT_EQ(p.PropSourceList(), nullptr);
    EXPECT_FALSE(p.GetStatus_Changed());

    // The setter for value 4 and the getter with index 4 reach the same field of source 2. Source
    // 1 was not given a value and reads as 0.
    p.SetPropSourceID(2, 7);
    p.SetPropSourceValue4(2, 9);
    EXPECT_EQ(p.GetPropSourceID(2), 7);
    EXPECT_EQ(p.GetPropSourceValue(2, 4), 9);
    EXPECT_EQ(p.GetPropSourceID(1), 0);
    EXPECT_TRUE(p.GetStatus_Changed());
    // A deleted source reads as 0 again, just like one that was never set.
    p.DeletePropSourceValues(2);
    EXPECT_EQ(p.GetPropSourceID(2), 0);

    TPr_Text copy(0, QString(), nullptr);
    // Source 2 is gone by now, so source 1 is filled to give Assign something to copy.
    p.SetPropSourceID(1, 3);
    copy.Assign(&p);
    EXPECT_EQ(copy.GetPropSourceID(1), 3);
}

TEST_F(PropertyTest, ShortChangeSearchCoversPropertiesAndReferences)
{
    // A new short property answers to the reference filters and to its own short filter, but not
    // to stPropertyChanged, which does not match short values. After the reset stAll still finds
    // it, as with the long form.
    TPr_Boolean_Short p(nullptr, nullptr);
    EXPECT_TRUE(p.HasPropertyChanges(stRefNew));
    EXPECT_TRUE(p.HasPropertyChanges(stProperty_ShortChanged));
    EXPECT_FALSE(p.HasPropertyChanges(stPropertyChanged));
    p.ResetStatus(false, false);
    EXPECT_FALSE(p.HasPropertyChanges(stRefAllChanging));
    EXPECT_TRUE(p.HasPropertyChanges(stAll));
}

TEST_F(PropertyTest, ViewableKinds)
{
    // Streams, errors and graphic links are not offered for viewing, text is. The temporaries live
    // until the end of each statement, which is long enough for the call.
    EXPECT_FALSE(TPr_Stream(1, QString(), nullptr).IsPropertyToView());
    EXPECT_FALSE(TPr_Error(nullptr).IsPropertyToView());
    EXPECT_FALSE(TPr_GraphicLink(1, nullptr).IsPropertyToView());
    EXPECT_TRUE(TPr_Text(1, QString(), nullptr).IsPropertyToView());
}

TEST_F(PropertyTest, BasePropertyAnswersNotComparable)
{
    // The base class has no value. It answers -2 (not comparable) and refuses the assignment even
    // though its kind, pkText, equals that of the other property.
    TPropertyObject base(1, QString(), nullptr, pkText);
    TPr_Text text(1, QString(), nullptr);
    EXPECT_EQ(base.CompareValue(&text), -2);
    EXPECT_FALSE(base.AssignValue(&text));
}

TEST_F(PropertyTest, WrongClassInAssignAndStandardValueRaises)
{
    TPr_Byte byteDef(1, QString(), nullptr);
    TPr_Double doubleDef(1, QString(), nullptr);
    EXPECT_THROW(byteDef.Assign(&doubleDef), EInvalidCast);
    TPr_Byte_Short value(&byteDef, nullptr);
    // A definition of the wrong class is accepted here without complaint. The cast fails at first
    // use, and that includes the plain setter, because a new value is tested against the range of
    // the definition.
    value.SetSourceProperty(&doubleDef);
    EXPECT_THROW(value.SetStandardValue(), EInvalidCast);
    EXPECT_THROW(value.SetValue_Byte(3), EInvalidCast);
}

// ---------------------------------------------------------------------------------------------
// Compare, assign and text

TEST_F(PropertyTest, CompareValueFollowsTheKinds)
{
    // The results are -1, 0 and 1 for less, equal and greater, and -2 when the kinds cannot be
    // compared. Callers must handle -2 before using the sign, or it looks like "less".
    TPr_Byte_Short b(nullptr, nullptr);
    TPr_Double_Short d0(nullptr, nullptr), d1(nullptr, nullptr);
    EXPECT_EQ(b.CompareValue(&d0), -2);
    // Doubles are compared with a tolerance: a difference of 1e-16 counts as equal, one of 1e-14
    // does not.
    d1.SetValue_Double(1e-16);
    EXPECT_EQ(d0.CompareValue(&d1), 0);
    d1.SetValue_Double(1e-14);
    EXPECT_EQ(d0.CompareValue(&d1), -1);
    EXPECT_EQ(d1.CompareValue(&d0), 1);

    TPr_Boolean_Short t(nullptr, nullptr), f(nullptr, nullptr);
    t.SetValue_Boolean(true);
    EXPECT_EQ(t.CompareValue(&f), 1);
    EXPECT_EQ(f.CompareValue(&t), -1);
    // Boolean and condition cannot be compared, although AssignValue takes a Boolean over into a
    // condition.
    TPr_Condition_Short c(nullptr, nullptr);
    EXPECT_EQ(f.CompareValue(&c), -2);

    TPr_Money_Short m1(nullptr, nullptr), m2(nullptr, nullptr);
    m1.SetValue_Money(1);
    EXPECT_EQ(m1.CompareValue(&m2), 1);

    // This long form does not compare values: it answers -2 even for itself.
    TPr_LongInt def(1, QString(), nullptr);
    EXPECT_EQ(def.CompareValue(&def), -2);
}

TEST_F(PropertyTest, LinkComparisonByTypeAndDocumentIDs)
{
    TPr_Link_Short a(nullptr, nullptr), b(nullptr, nullptr);
    // With type 2 on both sides the document IDs decide and the texts are ignored: "eins" and
    // "zwei" are equal while both IDs are 4.
    a.SetLinkTyp(2);
    b.SetLinkTyp(2);
    a.SetValue_Link(QStringLiteral("eins"));
    b.SetValue_Link(QStringLiteral("zwei"));
    a.SetDocumentID(4);
    b.SetDocumentID(4);
    EXPECT_EQ(a.CompareValue(&b), 0);
    // Different document IDs give -1 in both directions. The answer means "different" here and is
    // no order to sort by.
    b.SetDocumentID(5);
    EXPECT_EQ(a.CompareValue(&b), -1);
    EXPECT_EQ(b.CompareValue(&a), -1);
    // As soon as one side is not of type 2, the link texts are compared.
    a.SetLinkTyp(1);
    EXPECT_EQ(a.CompareValue(&b), -1); // "eins" before "zwei"
    TPr_Text_Short text(nullptr, nullptr);
    text.SetValue_Text(QStringLiteral("eins"));
    // Against a text property the link's text counts even for type 2: "zwei" comes after "eins".
    b.SetLinkTyp(2);
    EXPECT_EQ(b.CompareValue(&text), 1);
}

TEST_F(PropertyTest, AssignValueAcceptsCompatibleKinds)
{
    TPr_Boolean_Short boolean(nullptr, nullptr);
    boolean.SetValue_Boolean(true);
    TPr_Condition condition(1, QString(), nullptr);
    EXPECT_TRUE(condition.AssignValue(&boolean));
    EXPECT_TRUE(condition.GetValue_Condition());

    TPr_Cardinal_Short cardinal(nullptr, nullptr);
    cardinal.SetValue_Cardinal(5);
    TPr_LongInt_Short longInt(nullptr, nullptr);
    longInt.SetValue_LongInt(9);
    // A cardinal is neither taken over by a LongInt nor the other way round, and the refused
    // target keeps its 9. The cardinal definition refuses even a value of its own kind.
    EXPECT_FALSE(longInt.AssignValue(&cardinal));
    EXPECT_EQ(longInt.GetValue_LongInt(), 9);
    EXPECT_FALSE(cardinal.AssignValue(&longInt));
    TPr_Cardinal cardinalDef(1, QString(), nullptr);
    EXPECT_FALSE(cardinalDef.AssignValue(&cardinal));

    // True says that the kinds fit, not that the value arrived: 300 is outside the range of a
    // byte, so the 7 stays. Compare the values where that matters.
    TPr_LongInt big(1, QString(), nullptr);
    big.SetValue_LongInt(300);
    TPr_Byte_Short byte(nullptr, nullptr);
    byte.SetValue_Byte(7);
    EXPECT_TRUE(byte.AssignValue(&big));
    EXPECT_EQ(byte.GetValue_Byte(), 7);

    TPr_Double_Short real(nullptr, nullptr);
    EXPECT_TRUE(real.AssignValue(&big));
    EXPECT_EQ(real.GetValue_Double(), 300.0);
    // Money is held in ten-thousandths, so 300.0 becomes 300 * 10000 = 3000000.
    TPr_Money_Short money(nullptr, nullptr);
    EXPECT_TRUE(money.AssignValue(&real));
    EXPECT_EQ(money.GetValue_Money(), 3000000);

    TPr_Text_Short text(nullptr, nullptr);
    TPr_Link link(1, QString(), nullptr);
    link.SetValue_Link(QStringLiteral("Verweis"));
    EXPECT_TRUE(text.AssignValue(&link));
    EXPECT_EQ(text.GetValue_Text(), QStringLiteral("Verweis"));
    EXPECT_FALSE(text.AssignValue(&boolean));
}

TEST_F(PropertyTest, FixedLengthTextCutsAndTextDoesNot)
{
    const QString longText = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Of the 26 letters the first 20 are kept, both in the setter and through AssignValue. The
    // text kind takes all 26.
    TPr_CharN_Short char20(nullptr, nullptr, pkChar20);
    char20.SetValue_CharN(longText);
    EXPECT_EQ(char20.GetValue_CharN(), longText.left(20));
    TPr_Text_Short source(nullptr, nullptr);
    source.SetValue_Text(longText);
    TPr_CharN_Short other(nullptr, nullptr, pkChar20);
    EXPECT_TRUE(other.AssignValue(&source));
    EXPECT_EQ(other.GetValue_CharN().size(), 20);
    TPr_Text_Short whole(nullptr, nullptr);
    EXPECT_TRUE(whole.AssignValue(&source));
    EXPECT_EQ(whole.GetValue_Text(), longText);

    TPr_Char5 five(1, QString(), nullptr);
    five.SetValue_CharN(QStringLiteral("abcdefgh"));
    EXPECT_EQ(five.GetValue_CharN(), QStringLiteral("abcde"));
    // A smaller limit shortens the text already held, here "abcde" to "abc". A limit of 0 is
    // ignored and leaves 3 in force, and the kind remains pkChar5 whatever the limit is.
    five.SetMaxCharCount(3);
    EXPECT_EQ(five.GetValue_CharN(), QStringLiteral("abc"));
    five.SetMaxCharCount(0);
    EXPECT_EQ(five.GetMaxCharCount(), 3);
    EXPECT_EQ(five.PropertyKind(), pkChar5);
}

TEST_F(PropertyTest, LinkAssignValueLeavesTheChangeMark)
{
    TPr_Link_Short source(nullptr, nullptr);
    source.SetValue_Link(QStringLiteral("d"));
    source.SetDocumentID(3);
    TPr_Link_Short target(nullptr, nullptr);
    // The target starts out changed, so the mark has to be cleared first. AssignValue then copies
    // text and document ID without setting it; a caller that wants the change noticed must mark
    // it.
    target.ResetStatus(false, false);
    EXPECT_TRUE(target.AssignValue(&source));
    EXPECT_FALSE(target.GetStatus_Changed());
    EXPECT_EQ(target.GetDocumentID(), 3);
    EXPECT_EQ(target.GetValue_Link(), QStringLiteral("d"));
    TPr_Text_Short text(nullptr, nullptr);
    // The way is open in one direction: a text takes over a link, but a link refuses a text.
    EXPECT_FALSE(target.AssignValue(&text));
}

TEST_F(PropertyTest, ValueTextsAndTheTextEvent)
{
    TPr_Boolean_Short b(nullptr, nullptr);
    EXPECT_EQ(b.GetValueAsString(), QStringLiteral("Nein"));
    b.SetValue_Boolean(true);
    EXPECT_EQ(b.GetValueAsString(), QStringLiteral("Ja"));
    // The handler receives the finished text and may rewrite it in place, so "Ja" turns into
    // "<Ja>". Setting nullptr brings the plain text back.
    b.SetOnGetValueAsString(
        [](TCustomPropertyObject*, QString& value) { value = QStringLiteral("<") + value + ">"; });
    EXPECT_EQ(b.GetValueAsString(), QStringLiteral("<Ja>"));
    b.SetOnGetValueAsString(nullptr);
    EXPECT_EQ(b.GetValueAsString(), QStringLiteral("Ja"));

    TPr_Double_Short d(nullptr, nullptr);
    d.SetValue_Double(1234567.25);
    EXPECT_EQ(d.GetValueAsString(), QStringLiteral("1234567.25"));
    // The text is made anew at each call with the default locale, so the same value now shows a
    // decimal comma. Thousands are not separated in either case.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(d.GetValueAsString(), QStringLiteral("1234567,25"));
    TPr_Cardinal_Short c(nullptr, nullptr);
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so a conversion through a
    // signed integer would show a negative number.
    c.SetValue_Cardinal(4000000000u);
    EXPECT_EQ(c.GetValueAsString(), QStringLiteral("4000000000"));
    TPr_DateTime_Short dt(nullptr, nullptr);
    // A value without a day fraction is written as a date alone. The fraction .5 is half a day and
    // adds 12:00:00.
    dt.SetValue_DateTime(45000.0);
    EXPECT_EQ(dt.GetValueAsString(), QStringLiteral("15.03.23"));
    dt.SetValue_DateTime(45000.5);
    EXPECT_EQ(dt.GetValueAsString(), QStringLiteral("15.03.23 12:00:00"));
    // Kinds without a value that can be printed answer with a fixed word.
    EXPECT_EQ(TPr_GraphicLink_Short(nullptr, nullptr).GetValueAsString(),
              QStringLiteral("Grafikverknüpfung"));
    EXPECT_EQ(TPr_Table(1, QString(), nullptr).GetValueAsString(), QStringLiteral("Tabelle"));
}

// ---------------------------------------------------------------------------------------------
// Numeric ranges and exact read-back

TEST_F(PropertyTest, LongIntMinimumIsOneAboveTheType)
{
    TPr_LongInt p(1, QString(), nullptr);
    // The smallest allowed value is -2147483647. The type's own minimum is one below that, so it
    // is refused with a message and the 0 stays.
    EXPECT_FALSE(p.SetValueWithInteger(std::numeric_limits<std::int32_t>::min()));
    EXPECT_EQ(p.GetValue_LongInt(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(
        messages.messages[0].startsWith(QStringLiteral("Der neue Wert (-2147483648.000) ist kleiner als")));
    EXPECT_TRUE(p.SetValueWithInteger(std::numeric_limits<std::int32_t>::max()));
}

TEST_F(PropertyTest, RangeWarningGoesThroughTheHookOrIsDropped)
{
    // The message formats its numbers with the default locale; the German one gives "11,000" with
    // a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPr_Byte def(1, QString(), nullptr);
    // The arguments are value, minimum and maximum. The short value has no limits of its own and
    // is refused by the 10 of its definition.
    def.SetAllValuesWithInteger(0, 0, 10);
    TPr_Byte_Short value(&def, nullptr);
    EXPECT_FALSE(value.SetValueWithInteger(11));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("Der neue Wert (11,000) ist größer als der maximal zulässige Wert "
                             "von 10,000. Der Wert wird nicht übernommen."));
    // With the test switched off 11 is accepted, and switching it on again does not by itself
    // check the value already held.
    value.SetValueTest_BySourceProperty(false);
    EXPECT_TRUE(value.SetValueWithInteger(11));
    value.SetValueTest_BySourceProperty(true);

    // This switch silences the message, not the check: 12 is still refused, 2 stays and the number
    // of messages remains 1.
    ShowValueMessages = false;
    value.SetValue_Byte(2);
    value.SetValue_Byte(12);
    EXPECT_EQ(value.GetValue_Byte(), 2);
    EXPECT_EQ(messages.messages.size(), 1);

    // Without a definition there is no upper limit of 10, so 200 is taken.
    TPr_Byte_Short free(nullptr, nullptr);
    free.SetValue_Byte(200);
    EXPECT_EQ(free.GetValue_Byte(), 200);
}

TEST_F(PropertyTest, SingleRefusesAboveItsDefinitionMaximum)
{
    TPr_Single p(1, QString(), nullptr);
    // 1e38 would fit into a float, whose maximum is about 3.4e38, but the default maximum of the
    // definition is lower.
    EXPECT_FALSE(p.SetValueWithDouble(1e38));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].contains(QStringLiteral("ist größer als der maximal zulässige Wert")));
    // The result tells whether the value reads back exactly. 0.1 has no exact float and gives
    // false although 0.1f is stored, while 0.5 gives true.
    EXPECT_FALSE(p.SetValueWithDouble(0.1));
    EXPECT_EQ(p.GetValue_Single(), 0.1f);
    EXPECT_TRUE(p.SetValueWithDouble(0.5));
}

TEST_F(PropertyTest, ByteConversionAndRangeSetters)
{
    TPr_Byte p(1, QString(), nullptr);
    // 256 does not fit into a byte, so the conversion fails before any range message is raised.
    // False without a message is therefore possible.
    EXPECT_FALSE(p.SetValueWithInteger(256));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(p.SetValueWithInteger(200));
    EXPECT_TRUE(p.SetValueWithInteger(5));

    // The current value 5 guards both limits: a minimum of 10 or a maximum of 4 would leave it
    // outside the range, so both calls are refused with a message and the range stays 0 to 255.
    p.SetMinValue(10);
    EXPECT_EQ(p.GetMinValue(), 0);
    p.SetMaxValue(4);
    EXPECT_EQ(p.GetMaxValue(), 255);
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Der neue Minimalwert ist größer")));
    EXPECT_TRUE(
        messages.messages[1].startsWith(QStringLiteral("Der neue Maximalwert ist kleiner als der aktuelle")));

    // Setting all three at once checks the limits against each other as well: maximum 1 lies below
    // minimum 10.
    EXPECT_FALSE(p.SetAllValuesWithInteger(5, 10, 1));
    EXPECT_EQ(messages.messages.last(),
              QStringLiteral("Der neue Maximalwert ist kleiner als der neue Minimalwert!"));
    // Equal limits are allowed, here a range with 0 as its single value. 256 again does not fit
    // into a byte.
    EXPECT_TRUE(p.SetAllValuesWithInteger(0, 0, 0));
    EXPECT_FALSE(p.SetAllValuesWithInteger(0, 0, 256));
}

TEST_F(PropertyTest, MoneyStoresRoundedTenThousandths)
{
    TPr_Money p(1, QString(), nullptr);
    // 1.23456 is 12345.6 ten-thousandths and is stored rounded as 12346. That reads back as
    // 1.2346, so the answer is false although the value was changed. 1.25 is exactly 12500 and
    // gives true.
    EXPECT_FALSE(p.SetValueWithDouble(1.23456));
    EXPECT_EQ(p.GetValue_Money(), 12346);
    EXPECT_TRUE(p.SetValueWithDouble(1.25));
    EXPECT_EQ(p.GetValue_Money(), 12500);
    EXPECT_EQ(p.GetValueAsDouble(), 1.25);
    // Ties go to the even count.
    EXPECT_FALSE(p.SetValueWithDouble(0.00005));
    EXPECT_EQ(p.GetValue_Money(), 0);
    // 1e16 would need a count of 1e20, more than a 64-bit integer can hold. The value is refused
    // and the 0 from the step before stays.
    EXPECT_FALSE(p.SetValueWithDouble(1e16));
    EXPECT_EQ(p.GetValue_Money(), 0);

    TPr_Money_Short s(&p, nullptr);
    EXPECT_FALSE(s.SetValueWithDouble(1.23456));
    EXPECT_EQ(s.GetValue_Money(), 12346);
}

TEST_F(PropertyTest, AssignCopiesValueRangeAndSettings)
{
    TPr_Double source(4, QStringLiteral("Länge"), nullptr);
    ASSERT_TRUE(source.SetAllValuesWithDouble(2.5, 1, 3));
    // Unit IDs may be negative, and HasProperty_NegativeUnitID reports it for the copy too.
    source.SetUnitDefID(-7);
    source.SetPropSortOrder(3);
    TPr_Double copy(0, QString(), nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.GetValue_Double(), 2.5);
    EXPECT_EQ(copy.GetMinValueAsDouble(), 1);
    EXPECT_EQ(copy.GetMaxValueAsDouble(), 3);
    EXPECT_EQ(copy.GetUnitDefID(), -7);
    EXPECT_TRUE(copy.HasProperty_NegativeUnitID());
    EXPECT_EQ(copy.GetName(), QStringLiteral("Länge"));
    EXPECT_EQ(copy.GetPropSortOrder(), 3);

    TPr_Double_Short value(&source, nullptr);
    // The standard value of a short property is the current value of its definition.
    value.SetStandardValue();
    EXPECT_EQ(value.GetValue_Double(), 2.5);
    bool ok = false;
    EXPECT_EQ(value.GetValueAsDouble(ok), 2.5);
    EXPECT_TRUE(ok);
    // Not every numeric kind can be read as a double. ok still holds true from the call above, so
    // the false was written by this one.
    TPr_Cardinal cardinal(1, QString(), nullptr);
    cardinal.GetValueAsDouble(ok);
    EXPECT_FALSE(ok);
}

// ---------------------------------------------------------------------------------------------
// Dates and times

TEST_F(PropertyTest, DateAndTimeStartFromTheClock)
{
    // The date keeps the whole day and drops the time. Time and date-time are cut to whole
    // seconds, therefore the constants differ from the raw clock reading.
    EXPECT_EQ(TPr_Date(1, QString(), nullptr).GetValue_Date(), 45000.0);
    EXPECT_DOUBLE_EQ(TPr_Time(1, QString(), nullptr).GetValue_Time(), FixedTimeWholeSeconds);
    EXPECT_DOUBLE_EQ(TPr_DateTime(1, QString(), nullptr).GetValue_DateTime(), FixedNowWholeSeconds);
    EXPECT_DOUBLE_EQ(TPr_DateTime_Short(nullptr, nullptr).GetValue_DateTime(), FixedNowWholeSeconds);
}

TEST_F(PropertyTest, DateRangeWarningShowsDates)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPr_Date p(1, QString(), nullptr);
    // Both ends belong to the range: -53688 is 01.01.1753 and 2958465 is 31.12.9999. One day less
    // is refused, and the last accepted value stays.
    p.SetValue_Date(-53688);
    EXPECT_EQ(p.GetValue_Date(), -53688);
    p.SetValue_Date(2958465);
    EXPECT_EQ(p.GetValue_Date(), 2958465);
    EXPECT_TRUE(messages.messages.isEmpty());
    p.SetValue_Date(-53689);
    EXPECT_EQ(p.GetValue_Date(), 2958465);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0],
              QStringLiteral("Der neue Wert (31.12.52) ist kleiner als der minimal erforderliche "
                             "Wert von 01.01.53. Der Wert wird nicht übernommen."));

    TPr_Time t(1, QString(), nullptr);
    // A time is a fraction of a day, so 1.0 is already the next day and is refused. The largest
    // fractions below it pass.
    t.SetValue_Time(1.0);
    EXPECT_NE(t.GetValue_Time(), 1.0);
    t.SetValue_Time(0.99999999);
    EXPECT_EQ(t.GetValue_Time(), 0.99999999);
}

TEST_F(PropertyTest, DateTimeTypeFourIsADateDifference)
{
    TPr_DateTime p(1, QString(), nullptr);
    // Before a type is set, the long form takes any value tried here, even one far below the
    // smallest date.
    p.SetValue_DateTime(-1e9);
    EXPECT_EQ(p.GetValue_DateTime(), -1e9);
    EXPECT_TRUE(messages.messages.isEmpty());

    p.ResetStatus(false, false);
    // Type 4 changes several fields at once: the range becomes 0 to 50000, the value -1e9 that no
    // longer fits becomes 0, the unit ID becomes 4 and the property is marked as changed.
    p.SetDateTimeTyp(4);
    EXPECT_EQ(p.GetMinValue(), 0);
    EXPECT_EQ(p.GetMaxValue(), 50000);
    EXPECT_EQ(p.GetValue_DateTime(), 0);
    EXPECT_EQ(p.GetUnitDefID(), 4);
    EXPECT_TRUE(p.GetStatus_Changed());
    p.SetValue_DateTime(50001);
    EXPECT_EQ(p.GetValue_DateTime(), 0);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Der neue Wert (50001.000) ist größer")));

    TPr_DateTime dated(1, QString(), nullptr);
    // Coming from type 1, the same type 4 keeps the maximum of 2958465 and the value. What
    // SetDateTimeTyp(4) does thus depends on the type set before it.
    dated.SetDateTimeTyp(1);
    dated.SetDateTimeTyp(4);
    EXPECT_EQ(dated.GetMaxValue(), 2958465);
    EXPECT_DOUBLE_EQ(dated.GetValue_DateTime(), FixedNowWholeSeconds);

    TPr_DateTime copy(0, QString(), nullptr);
    // Assign carries type and range over together, so the copy has the 50000 and not the default
    // maximum.
    copy.Assign(&p);
    EXPECT_EQ(copy.GetDateTimeTyp(), 4);
    EXPECT_EQ(copy.GetMaxValue(), 50000);
}

TEST_F(PropertyTest, ShortDateTimeChecksWithItsDefinitionType)
{
    TPr_DateTime def(1, QString(), nullptr);
    TPr_DateTime_Short value(&def, nullptr);
    // The definition has its initial type, yet the short value refuses 3e6, which lies above
    // 2958465. The clock reading from construction stays.
    value.SetValue_DateTime(3e6);
    EXPECT_DOUBLE_EQ(value.GetValue_DateTime(), FixedNowWholeSeconds);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith(QStringLiteral("Der neue Wert (3000000.000)")));
}

TEST_F(PropertyTest, StandardValueFromTheClockIsLimitedByTheDefinition)
{
    TPr_Date def(1, QString(), nullptr);
    // Bit 3 of the status makes SetStandardValue ask the clock instead of copying the definition's
    // value.
    def.SetPropStatus(1 << 3);
    def.SetValue_Date(40000);
    ASSERT_TRUE(def.SetAllValues(40000, 0, 44999)); // the maximum is yesterday
    TPr_Date_Short value(&def, nullptr);
    // The clock gives 45000, one day above the maximum, so the value is limited to 44999. With the
    // bit cleared the definition's own 40000 is used.
    value.SetStandardValue();
    EXPECT_EQ(value.GetValue_Date(), 44999);
    def.SetPropStatus(0);
    value.SetStandardValue();
    EXPECT_EQ(value.GetValue_Date(), 40000);

    TPr_Time timeDef(1, QString(), nullptr);
    timeDef.SetPropStatus(1 << 3);
    TPr_Time_Short time(&timeDef, nullptr);
    // Set to 0 first, so that the clock time found below must come from SetStandardValue and not
    // from construction.
    time.SetValue_Time(0);
    time.SetStandardValue();
    EXPECT_DOUBLE_EQ(time.GetValue_Time(), FixedTimeWholeSeconds);

    TPr_DateTime dtDef(1, QString(), nullptr);
    dtDef.SetPropStatus(1 << 3);
    // With type 1 the standard value from the clock is the day alone: 45000.0 without the time.
    dtDef.SetDateTimeTyp(1);
    TPr_DateTime_Short dt(&dtDef, nullptr);
    dt.SetStandardValue();
    EXPECT_EQ(dt.GetValue_DateTime(), 45000.0);
}

TEST_F(PropertyTest, DateAndTimeTakeTheirPartOfADateTime)
{
    TPr_DateTime_Short source(nullptr, nullptr);
    // The date takes 45000 and the time takes .75, which is 18:00.
    source.SetValue_DateTime(45000.75);
    TPr_Date_Short date(nullptr, nullptr);
    EXPECT_TRUE(date.AssignValue(&source));
    EXPECT_EQ(date.GetValue_Date(), 45000);
    TPr_Time_Short time(nullptr, nullptr);
    EXPECT_TRUE(time.AssignValue(&source));
    EXPECT_EQ(time.GetValue_Time(), 0.75);
    // The day is cut towards zero: -1.5 gives -1, where rounding down would give -2.
    source.SetValue_DateTime(-1.5);
    EXPECT_TRUE(date.AssignValue(&source));
    EXPECT_EQ(date.GetValue_Date(), -1);
    TPr_DateTime_Short back(nullptr, nullptr);
    // A time goes into a date-time as the bare fraction on day 0. A time refuses a date, which has
    // no time part to give.
    EXPECT_TRUE(back.AssignValue(&time));
    EXPECT_EQ(back.GetValue_DateTime(), 0.75);
    EXPECT_FALSE(time.AssignValue(&date));
}

// ---------------------------------------------------------------------------------------------
// Graphic links

TEST_F(PropertyTest, GraphicLinkConstructionListMarksChanges)
{
    TPr_GraphicLink_Short g(nullptr, nullptr);
    g.ConstructionIDList()->NewItem(1);
    g.ConstructionIDList()->NewItem(2);
    g.ConstructionIDList()->NewItem(3);
    g.ResetStatus(false, false);
    // Setting the single ID replaces the whole list, so 1, 2 and 3 give way to 5, and the property
    // is marked as changed.
    g.SetConstructionID(5);
    EXPECT_EQ(g.ConstructionIDList()->Items(), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(g.GetStatus_Changed());
    g.ResetStatus(false, false);
    // The graphic status does not count as a change of the property.
    g.SetGraphicStatus_AsByte(3);
    EXPECT_FALSE(g.GetStatus_Changed());

    TPr_GraphicLink def(8, nullptr);
    def.SetConstructionID(44);
    def.SetZeichnungsID(2);
    // SetStandardValue fetches the construction ID and the ZeichnungsID from the definition. The
    // value's own ID is the definition's 8.
    TPr_GraphicLink_Short value(&def, nullptr);
    value.SetStandardValue();
    EXPECT_EQ(value.GetConstructionID(), 44);
    EXPECT_EQ(value.GetZeichnungsID(), 2);
    EXPECT_EQ(value.GetID(), 8);
}
