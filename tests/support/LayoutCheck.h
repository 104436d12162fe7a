#pragma once

// Finds what a user cannot read whole in a window: a label, button, field or tab that is narrower
// or lower than its text needs, or that reaches beyond the visible part of one of its parents (a
// panel cut at its edge, a scroll area's viewport). Free text typed into an edit may be longer than
// the edit and scroll in it. Pictures show where; this says which.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <QHeaderView>

#include <algorithm>
#include <cmath>

namespace LayoutCheck {

inline QString Describe(const QWidget* Widget, const QString& Text)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(Widget->metaObject()->className()), Widget->objectName(), Text);
}

// The part of Widget that its parents leave visible, in Widget's own coordinates.
inline QRect VisiblePart(const QWidget* Widget, const QWidget* Window)
{
    QRect visible = Widget->rect();
    QPoint offset; // Widget's origin in the current parent's coordinates
    for (const QWidget* w = Widget; w != Window && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        const QRect parent = w->parentWidget()->rect().translated(-offset);
        visible &= parent;
    }
    return visible;
}

// The text as shown where an ampersand marks the shortcut letter: without it, "&&" as one "&".
inline QString WithoutMnemonic(QString Text)
{
    Text.replace(QLatin1String("&&"), QChar(0xE000));
    Text.remove(QLatin1Char('&'));
    Text.replace(QChar(0xE000), QLatin1Char('&'));
    return Text;
}

// Width a line edit needs for its text: the text's advance plus what the edit keeps around it.
inline int LineEditNeed(const QLineEdit* Edit)
{
    const QFontMetrics metrics = Edit->fontMetrics();
    const int around = Edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    return metrics.horizontalAdvance(Edit->displayText()) + around;
}

inline int ComboNeed(const QComboBox* Combo, int& Have)
{
    QStyleOptionComboBox option;
    option.initFrom(Combo);
    option.editable = Combo->isEditable();
    const QRect field =
        Combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Combo);
    Have = field.width();
    int need = Combo->fontMetrics().horizontalAdvance(Combo->currentText());
    if (!Combo->itemIcon(Combo->currentIndex()).isNull())
        need += Combo->iconSize().width() + 4;
    return need;
}

// Size a button needs for its text (every line of it, the shortcut's ampersand not shown).
inline QSize ButtonNeed(const QAbstractButton* Button)
{
    const QSize hint = Button->sizeHint();
    const QSize text = Button->fontMetrics().size(Qt::TextShowMnemonic, Button->text());
    const QStyle* style = Button->style();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Button);
    if (qobject_cast<const QPushButton*>(Button)) {
        // A push button's hint has a least width of its own; its text and icon are what must fit.
        // At its hint the style has made room for them.
        int need = text.width() + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Button) + frame;
        if (!Button->icon().isNull())
            need += Button->iconSize().width() + 4;
        return {std::min(need, hint.width()), std::min(text.height() + frame, hint.height())};
    }
    // A text tool button draws its text inside its frame, without a push button's margins.
    if (qobject_cast<const QToolButton*>(Button) && Button->icon().isNull())
        return {text.width() + frame, text.height() + frame};
    return {hint.width(), 0};
}

// Every widget of Window that is shown but cannot be read whole, with what it has and needs.
inline QStringList Clipped(const QWidget* Window)
{
    QStringList found;
    const auto report = [&](const QWidget* w, const QString& text, const QString& what) {
        found << Describe(w, text) + QLatin1Char(' ') + what;
    };
    for (const QWidget* w : Window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow())
            continue;
        QString text;
        int need = 0;
        int have = w->width();
        int needHeight = 0;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            text = label->text();
            const QRect contents = label->contentsRect();
            have = contents.width();
            if (label->wordWrap()) {
                needHeight = label->heightForWidth(label->width());
            } else {
                QTextDocument document;
                document.setDefaultFont(label->font());
                document.setDocumentMargin(0);
                if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText)
                    document.setHtml(text);
                else
                    document.setPlainText(label->buddy() ? WithoutMnemonic(text) : text);
                need = int(std::ceil(document.idealWidth())) + 2 * label->margin();
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            text = button->text();
            const QSize size = ButtonNeed(button);
            need = size.width();
            needHeight = size.height();
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
            const QLineEdit* edit = spin->findChild<QLineEdit*>();
            if (!edit)
                continue;
            text = edit->displayText();
            need = LineEditNeed(edit);
            have = edit->width();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget())
                || qobject_cast<const QComboBox*>(edit->parentWidget()))
                continue;
            // Free text of any length scrolls in its edit; values and shown results must fit.
            if (!edit->validator() && !edit->isReadOnly())
                continue;
            text = edit->displayText();
            need = LineEditNeed(edit);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            text = combo->currentText();
            if (combo->isEditable())
                continue; // its line edit is checked as a line edit
            need = ComboNeed(combo, have);
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && !tabs->rect().contains(tabs->tabRect(i)))
                    report(tabs, tabs->tabText(i), QStringLiteral("tab beyond the bar"));
            continue;
        } else {
            continue;
        }
        if (need > have)
            report(w, text, QStringLiteral("width %1 of %2 needed").arg(have).arg(need));
        if (needHeight > w->height())
            report(w, text, QStringLiteral("height %1 of %2 needed").arg(w->height()).arg(needHeight));
        const QRect visible = VisiblePart(w, Window);
        if (visible != w->rect())
            report(w, text,
                   QStringLiteral("shown %1 x %2 of %3 x %4")
                       .arg(visible.width())
                       .arg(visible.height())
                       .arg(w->width())
                       .arg(w->height()));
    }
    return found;
}

// Every column header of Window's tables and trees narrower than its title.
inline QStringList ClippedHeaders(const QWidget* Window)
{
    QStringList found;
    for (const QHeaderView* header : Window->findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
            const int need = header->sectionSizeHint(i);
            if (header->sectionSize(i) < need)
                found << Describe(header, title)
                             + QStringLiteral(" column width %1 of %2 needed")
                                   .arg(header->sectionSize(i))
                                   .arg(need);
        }
    }
    return found;
}

} // namespace LayoutCheck
