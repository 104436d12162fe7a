// The validated numeric edit: range, decimals and suffix, a change reported once the editing
// finishes (never the page's own writes), entries with a decimal comma or point, refusals out of
// range, Enter to the next control and the below-range colouring.
#include "NumericEdit.h"
#include "InputTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

// SetValueQuietly changes value and text without a report, while setValue reports what the field
// really holds: 7 in a field from 0 to 5 arrives as 5.0.
TEST(NumericEdit, ReportsEveryChangeButNotThePagesOwnWrites)
{
    TNumericEdit edit(0, 5, 2, QStringLiteral(" kN/m²"));
    std::vector<double> reported;
    edit.OnValueChanged = [&](double v) { reported.push_back(v); };
    edit.SetValueQuietly(1.25);
    EXPECT_TRUE(reported.empty());
    // The field writes its number in the current locale, so the expected text takes over that
    // decimal sign.
    EXPECT_EQ(edit.text(), QStringLiteral("1.25 kN/m²").replace('.', QLocale().decimalPoint()));
    edit.setValue(2.5);
    edit.setValue(7); // clamped to the range
    EXPECT_EQ(reported, (std::vector<double>{2.5, 5.0}));
}

TEST(NumericEdit, EnterMovesTheFocusToTheNextControl)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* first = new TNumericEdit(0, 1500, 0, QStringLiteral(" m"));
    auto* second = new TNumericEdit(0, 5, 2, QString());
    layout->addWidget(first);
    layout->addWidget(second);
    page.show();
    first->setFocus();
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once, so the flag can be read straight after. An event left unaccepted
    // would travel on to the parent widget, where Enter may trigger something else.
    QApplication::sendEvent(first, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// With the critical point set, a value at the minimum counts as not yet entered and is coloured. A
// higher value such as 300 removes the colour, and so does the focus entering the field, even
// though the value is still 0.
TEST(NumericEdit, LowerCriticalPointColoursAValueAtTheMinimumUntilEntered)
{
    TNumericEdit edit(0, 1500, 0, QStringLiteral(" m"));
    edit.SetValueQuietly(0);
    EXPECT_FALSE(edit.IsShownBelowRange());
    edit.SetLowerCriticalPoint(true);
    EXPECT_TRUE(edit.IsShownBelowRange());
    edit.SetValueQuietly(300);
    EXPECT_FALSE(edit.IsShownBelowRange());
    edit.SetValueQuietly(0);
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &focus);
    EXPECT_FALSE(edit.IsShownBelowRange());
}

TEST(NumericEdit, ReadsAnEntryWithACommaOrAPoint)
{
    // An empty Value means the entry is refused. Comma and point are both decimal signs and never
    // group digits: 1,234 has three decimals where two are allowed, so it is refused and not read
    // as 1234. The suffix and outer blanks are dropped, a blank between digits is not. No range is
    // passed, so the range check is not part of this.
    const struct
    {
        const char* Text;
        int Decimals;
        std::optional<double> Value;
    } rows[] = {
        {"8,5", 2, 8.5},   {"7.25", 2, 7.25}, {" 0.35 m", 2, 0.35}, {",5", 2, 0.5}, {"12", 0, 12.0},
        {"-3,5", 1, -3.5}, {"8,", 2, 8.0},    {"1,234", 2, {}},     {"1.5", 0, {}}, {"abc", 2, {}},
        {"-", 2, {}},      {"", 2, {}},       {"1.2.3", 2, {}},     {"8 5", 2, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TNumericEdit::ParseEntry(QString::fromUtf8(row.Text), QStringLiteral(" m"), row.Decimals),
                  row.Value)
            << row.Text;
}

class NumericEditTyping : public ::testing::Test
{
protected:
    NumericEditTyping()
    {
        auto* layout = new QVBoxLayout(&page);
        auto* label = new QLabel(QStringLiteral("Dachneigung"), &page);
        edit = new TNumericEdit(5, 75, 2, QStringLiteral(" °"), &page);
        // The edit gets no name of its own; the refusal messages take Dachneigung from the label
        // that has it as buddy.
        label->setBuddy(edit);
        other = new TNumericEdit(0, 5, 2, QString(), &page);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->SetValueQuietly(30);
        edit->OnValueChanged = [this](double v) { reported.push_back(v); };
        page.show();
        // Qt gives the keyboard focus only within the active window, and the tests below check
        // which field has it.
        QApplication::setActiveWindow(&page);
        edit->setFocus();
        QApplication::processEvents();
        // Selects the 30 shown, so that the first key typed replaces it and is not added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    }

    // Before the page: closing the page still commits what is typed.
    std::vector<double> reported;
    // Also declared before the page and so destroyed after it, since a commit on closing may still
    // raise a message.
    ScriptedMessages messages;
    QWidget page;
    TNumericEdit* edit = nullptr;
    TNumericEdit* other = nullptr;
};

TEST_F(NumericEditTyping, CommitsOnceWhenTheEditingFinishes)
{
    QTest::keyClicks(edit, QStringLiteral("35,5"));
    EXPECT_TRUE(reported.empty());
    // While typing, the value in force stays 30; only the end of the editing takes the entry over.
    EXPECT_DOUBLE_EQ(edit->value(), 30);
    QTest::keyClick(edit, Qt::Key_Return);
    // Return both commits and moves the focus, and the loss of focus ends the editing too. The
    // single entry shows that the second end reports nothing again.
    EXPECT_EQ(reported, std::vector<double>{35.5});
    EXPECT_EQ(QApplication::focusWidget(), other);
    // Leaving the field with nothing typed commits nothing more.
    edit->setFocus();
    other->setFocus();
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(NumericEditTyping, LeavingTheFieldCommitsWhatWasTyped)
{
    QTest::keyClicks(edit, QStringLiteral("7.25"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(reported, std::vector<double>{7.25});
    // Typed with a point, the number is written back in the form of the locale.
    EXPECT_TRUE(edit->text().startsWith(QLocale().toString(7.25, 'f', 2))) << edit->text().toStdString();
}

TEST_F(NumericEditTyping, AClickIntoTheTextSelectsItSoThatTypingReplacesTheValue)
{
    auto* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // Into the field from another one, and again into the field that has the focus.
    for (QWidget* from : {static_cast<QWidget*>(other), static_cast<QWidget*>(edit)}) {
        // In the second round the field already has the focus, so no focus event comes and the
        // click alone must select the text.
        from->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(5, text->height() / 2));
        // cleanText leaves out the suffix, so the selection covers the number only.
        EXPECT_EQ(text->selectedText(), edit->cleanText());
    }
    QTest::keyClicks(edit, QStringLiteral("8,5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(reported, std::vector<double>{8.5});
}

TEST_F(NumericEditTyping, AValueOutOfRangeIsRefusedWithFieldAndRange)
{
    QTest::keyClicks(edit, QStringLiteral("89"));
    QTest::keyClick(edit, Qt::Key_Return);
    // A typed 89 is refused, not clamped to 75 as setValue would do, and the field shows the 30 in
    // force again.
    EXPECT_TRUE(reported.empty());
    EXPECT_DOUBLE_EQ(edit->value(), 30);
    EXPECT_TRUE(edit->text().startsWith(QLocale().toString(30.0, 'f', 2))) << edit->text().toStdString();
    // The field keeps the focus for a correction.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    ASSERT_EQ(messages.messages().size(), 1);
    const QString message = messages.messages().front();
    EXPECT_TRUE(message.contains(QStringLiteral("Dachneigung"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLocale().toString(5.0, 'f', 2))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLocale().toString(75.0, 'f', 2))) << message.toStdString();
    // Below the range, left by the focus, the same.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // 3 lies below the minimum of 5. Leaving the field by focus must refuse it just as Return
    // does, with one more message and no report.
    QTest::keyClicks(edit, QStringLiteral("3"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(reported.empty());
    EXPECT_DOUBLE_EQ(edit->value(), 30);
    EXPECT_EQ(messages.messages().size(), 2);
}

// A foreign character cannot be typed; a decimal more than the field keeps is not cut as it is
// typed, but refused with a message when the editing ends, the value in force kept.
TEST_F(NumericEditTyping, ForeignCharactersCannotBeTypedAndTooManyDecimalsAreRefusedNotCut)
{
    // The x is dropped as it is typed, leaving 12,345. That lies between 5 and 75, so the third
    // decimal alone causes the refusal; cut to two decimals, it would have passed as a value
    // nobody typed.
    QTest::keyClicks(edit, QStringLiteral("1x2,345"));
    // The part before the first blank is the number without its suffix.
    EXPECT_EQ(edit->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("12,345"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(reported.empty());
    EXPECT_DOUBLE_EQ(edit->value(), 30);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().front().endsWith(
        QStringLiteral("Dachneigung: Erlaubt sind höchstens 2 Nachkommastellen.")))
        << messages.messages().front().toStdString();
    // A field of whole numbers says so.
    TNumericEdit ganz(0, 1500, 0, QStringLiteral(" m"), &page);
    // This field has no label as buddy, so its name is set directly. It is a local child of the
    // page and is destroyed before it, so the page doesn't delete it.
    ganz.SetFieldName(QStringLiteral("Höhe"));
    ganz.show();
    ganz.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&ganz, QStringLiteral("12,5"));
    QTest::keyClick(&ganz, Qt::Key_Return);
    // The count includes the message from the first field; moving the focus away from that field
    // added none.
    ASSERT_EQ(messages.messages().size(), 2);
    EXPECT_TRUE(messages.messages().back().endsWith(QStringLiteral("Höhe: Erlaubt sind nur ganze Zahlen.")))
        << messages.messages().back().toStdString();
    EXPECT_DOUBLE_EQ(ganz.value(), 0);
}
