// The validated numeric edit: range, decimals and suffix, every change reported except the page's
// own writes, Enter to the next control and the below-range colouring.
#include "NumericEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(NumericEdit, ReportsEveryChangeButNotThePagesOwnWrites)
{
    TNumericEdit edit(0, 5, 2, QStringLiteral(" KN/m²"));
    std::vector<double> reported;
    edit.OnValueChanged = [&](double v) { reported.push_back(v); };
    edit.SetValueQuietly(1.25);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(edit.text(), QStringLiteral("1.25 KN/m²").replace('.', QLocale().decimalPoint()));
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
    QApplication::sendEvent(first, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(QApplication::focusWidget(), second);
}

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
