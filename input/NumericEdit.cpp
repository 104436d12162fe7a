#include "NumericEdit.h"
#include "InputMessages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include <limits>

namespace {
const QColor BelowRangeColour(255, 200, 200);

QString Body(QString Text, const QString& Suffix)
{
    Text = Text.trimmed();
    const QString suffix = Suffix.trimmed();
    if (!suffix.isEmpty() && Text.endsWith(suffix))
        Text.chop(suffix.size());
    return Text.trimmed();
}
} // namespace

TNumericEdit::TNumericEdit(double Minimum, double Maximum, int Decimals, const QString& Suffix,
                           QWidget* Parent)
    : QDoubleSpinBox(Parent)
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setDecimals(Decimals);
    setRange(Minimum, Maximum);
    setSuffix(Suffix);
    // A value is committed when the editing finishes, never per keystroke: "89" must not pass
    // through 8, and "8.5" must not be rounded while its decimal point is typed.
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight);
    // Never narrower than its widest value with the unit: a squeezed edit would cut them off.
    setSizePolicy(QSizePolicy::Minimum, sizePolicy().verticalPolicy());
    lineEdit()->installEventFilter(this);
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        UpdateColour();
        if (!FQuiet && OnValueChanged)
            OnValueChanged(value);
    });
}

std::optional<double> TNumericEdit::ParseEntry(QString Text, const QString& Suffix, int Decimals)
{
    static const QRegularExpression number(QStringLiteral(R"(^([+-]?)(\d*)(?:[.,](\d*))?$)"));
    const QRegularExpressionMatch m = number.match(Body(std::move(Text), Suffix));
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if ((whole.isEmpty() && fraction.isEmpty()) || fraction.size() > Decimals)
        return std::nullopt;
    bool ok = false;
    const double value = QString(m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole)
                                 + QLatin1Char('.') + (fraction.isEmpty() ? QStringLiteral("0") : fraction))
                             .toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QValidator::State TNumericEdit::validate(QString& Text, int& Pos) const
{
    static_cast<void>(Pos);
    const QString body = Body(Text, suffix());
    static const QRegularExpression partial(QStringLiteral(R"(^[+-]?\d*(?:[.,]\d*)?$)"));
    if (!partial.match(body).hasMatch())
        return QValidator::Invalid;
    if (body.startsWith(QLatin1Char('-')) && minimum() >= 0)
        return QValidator::Invalid;
    const std::optional<double> value = ParseEntry(body, QString(), decimals());
    // A number outside the range may still be on its way ("8" of "89"), and one with more decimals
    // than the field keeps is never cut as it is typed: when the editing ends either is refused with
    // a message (CheckEntry), never clamped or rounded silently.
    if (!value || *value < minimum() || *value > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double TNumericEdit::valueFromText(const QString& Text) const
{
    return ParseEntry(Text, suffix(), decimals()).value_or(value());
}

QString TNumericEdit::FieldName() const
{
    QString name = FFieldName;
    if (name.isEmpty())
        for (const QLabel* label : window()->findChildren<QLabel*>())
            if (label->buddy() == this) {
                name = label->text();
                break;
            }
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.isEmpty() ? accessibleName() : name;
}

bool TNumericEdit::CheckEntry()
{
    if (FChecking)
        return true;
    const QString text = lineEdit()->displayText();
    const std::optional<double> entry = ParseEntry(text, suffix(), decimals());
    // More decimals than the field keeps: a number all the same, which is not to be rounded.
    const bool zuGenau = !entry && ParseEntry(text, suffix(), std::numeric_limits<int>::max()).has_value();
    if (!zuGenau && (!entry || (*entry >= minimum() && *entry <= maximum())))
        return true;
    FChecking = true;
    const QLocale l = locale();
    const QString unit = suffix().trimmed();
    const auto shown = [&](double v) {
        return l.toString(v, 'f', decimals()) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    };
    const QString field = FieldName();
    const QString range =
        zuGenau ? (decimals() == 0 ? QStringLiteral("Erlaubt sind nur ganze Zahlen.")
                   : decimals() == 1
                       ? QStringLiteral("Erlaubt ist höchstens eine Nachkommastelle.")
                       : QStringLiteral("Erlaubt sind höchstens %1 Nachkommastellen.").arg(decimals()))
                : QStringLiteral("Erlaubt sind Werte von %1 bis %2.").arg(shown(minimum()), shown(maximum()));
    // The value in force is shown again before the message, so nothing commits the refused entry.
    SetValueQuietly(value());
    InputMessages::Show(QStringLiteral("Unzulässige Eingabe"),
                        field.isEmpty() ? range : field + QStringLiteral(": ") + range, mtError, {mbOK});
    FChecking = false;
    return false;
}

bool TNumericEdit::Commit()
{
    if (!CheckEntry())
        return false;
    interpretText();
    return true;
}

void TNumericEdit::SetValueQuietly(double Value)
{
    FQuiet = true;
    setValue(Value);
    // An entry not committed disappears also when the value stayed; a text that already shows the
    // value keeps its cursor and selection.
    const std::optional<double> shown = ParseEntry(lineEdit()->displayText(), suffix(), decimals());
    if (!shown || *shown != this->value()) {
        const QSignalBlocker block(lineEdit());
        lineEdit()->setText(textFromValue(this->value()) + suffix());
    }
    FQuiet = false;
    UpdateColour();
}

void TNumericEdit::SetLowerCriticalPoint(bool On)
{
    FLowerCritical = On;
    UpdateColour();
}

void TNumericEdit::UpdateColour()
{
    const bool below = FLowerCritical && value() <= minimum();
    if (below == FShownBelowRange)
        return;
    FShownBelowRange = below;
    QPalette p = palette();
    p.setColor(QPalette::Base, below ? BelowRangeColour : QPalette().color(QPalette::Base));
    setPalette(p);
}

void TNumericEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (!CheckEntry()) {
            selectAll();
            Event->accept();
            return;
        }
        if (FEnterMovesFocus) {
            focusNextChild();
            Event->accept();
            return;
        }
    }
    QDoubleSpinBox::keyPressEvent(Event);
}

void TNumericEdit::focusInEvent(QFocusEvent* Event)
{
    SetLowerCriticalPoint(false);
    QDoubleSpinBox::focusInEvent(Event);
    // Reached by a key or by the page (Enter to the next field), the field selects its text, so that
    // what is typed replaces the value instead of joining it ("1,18" into "1,00" is no 1181).
    const Qt::FocusReason grund = Event->reason();
    if (grund != Qt::MouseFocusReason && grund != Qt::ActiveWindowFocusReason
        && grund != Qt::PopupFocusReason)
        selectAll();
}

void TNumericEdit::focusOutEvent(QFocusEvent* Event)
{
    CheckEntry();
    QDoubleSpinBox::focusOutEvent(Event);
}

bool TNumericEdit::eventFilter(QObject* Watched, QEvent* Event)
{
    // The text takes the clicks, not the spin box: once it has placed its cursor, the click
    // selects the whole text, so that what is typed next replaces the value.
    if (Watched == lineEdit() && Event->type() == QEvent::MouseButtonRelease)
        selectAll();
    return QDoubleSpinBox::eventFilter(Watched, Event);
}

void TNumericEdit::wheelEvent(QWheelEvent* Event)
{
    Event->ignore();
}
