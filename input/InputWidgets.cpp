/*
 * Builds and colours small widgets for the input pages, loads their pictures and formats loads.
 * TPictureLabel keeps the unscaled picture and fits it anew on each resize. TColumnScrollArea
 * derives its width from its column and asks the surrounding layout to measure again when the
 * column's layout or the scroll bar's visibility changes.
 */
#include "InputWidgets.h"
#include "ZResource.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QScrollBar>

namespace InputWidgets {

void Colour(QWidget* Widget, const QColor& Colour)
{
    // A plain child widget does not paint its Window colour by itself, so the palette change would
    // not show without this.
    Widget->setAutoFillBackground(true);
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Colour);
    Widget->setPalette(palette);
}

QWidget* Divider(QWidget* Parent)
{
    auto* divider = new QWidget(Parent);
    divider->setFixedWidth(3);
    Colour(divider, DividerColour);
    return divider;
}

QWidget* LoadColumn(QWidget* Parent)
{
    auto* column = new QWidget(Parent);
    column->setFixedWidth(401);
    Colour(column, QColor(0xE0, 0xE0, 0xE0));
    return column;
}

QImage LoadPicture(const QString& Name)
{
    QImage picture;
    try {
        LoadBitmapFromZResource(Name, picture);
    } catch (const Exception&) {
        // A failed load ends here as a null image, which TPictureLabel::SetPicture accepts.
        return {};
    }
    return picture;
}

QString LastText(double Wert)
{
    // The default locale sets the decimal sign: 0.52 becomes "0,520 kN/m²" in German and "0.520
    // kN/m²" in English.
    return QLocale().toString(Wert, 'f', 3) + QStringLiteral(" kN/m²");
}

QLabel* Hinweis(QWidget* Parent, const char* Name)
{
    auto* label = new QLabel(Parent);
    label->setObjectName(QLatin1String(Name));
    label->setWordWrap(true);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

} // namespace InputWidgets

TPictureLabel::TPictureLabel(QWidget* Parent)
    : QLabel(Parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // With the size hint ignored, a fitted pixmap cannot push the label larger or keep it from
    // shrinking.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    InputWidgets::Colour(this, Qt::white);
}

void TPictureLabel::SetPicture(const QImage& Picture)
{
    FPicture = Picture;
    // Fit returns early for a null picture, so the old pixmap must be removed here.
    if (FPicture.isNull())
        clear();
    Fit();
}

void TPictureLabel::resizeEvent(QResizeEvent* Event)
{
    QLabel::resizeEvent(Event);
    Fit();
}

void TPictureLabel::Fit()
{
    // Without a picture the label keeps its text.
    if (FPicture.isNull())
        return;
    // Scaling starts from FPicture, not from the pixmap shown, so repeated resizing loses no
    // quality. A 400 x 200 picture in a 100 x 100 label becomes 100 x 50.
    setPixmap(QPixmap::fromImage(FPicture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool InputWidgets::OpenListOnCursorDown(QComboBox* List, const QEvent* Event)
{
    if (!List || Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    // Combinations such as Alt+Down are left to the combo box's own handling.
    if (key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier)
        return false;
    // A plain combo box would step to the next zone, which would store and compute it at once.
    List->showPopup();
    return true;
}

TColumnScrollArea::TColumnScrollArea(QWidget* Parent)
    : QScrollArea(Parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The bar takes width from the column when it appears, so its Show and Hide events are
    // watched.
    verticalScrollBar()->installEventFilter(this);
}

void TColumnScrollArea::SetColumn(QWidget* Column)
{
    setWidget(Column);
    Column->installEventFilter(this);
}

QSize TColumnScrollArea::sizeHint() const
{
    // The scroll area's own hint keeps the column's first size; the column's texts come later.
    const QWidget* column = widget();
    if (!column)
        return QScrollArea::sizeHint();
    // The widest of the three widths wins: a hint of 380 with a fixed width of 401 gives 401, plus
    // the frame and, while visible, the bar.
    int width = std::max(column->sizeHint().width(), column->minimumSizeHint().width());
    width = std::max(width, column->minimumWidth()) + 2 * frameWidth();
    if (verticalScrollBar()->isVisible())
        width += verticalScrollBar()->sizeHint().width();
    return {width, column->sizeHint().height() + 2 * frameWidth()};
}

QSize TColumnScrollArea::minimumSizeHint() const
{
    // The width may not fall below what the column needs; the height may, and then the column
    // scrolls.
    return {sizeHint().width(), QScrollArea::minimumSizeHint().height()};
}

bool TColumnScrollArea::eventFilter(QObject* Watched, QEvent* Event)
{
    const bool columnChanged = Watched == widget() && Event->type() == QEvent::LayoutRequest;
    const bool barChanged =
        Watched == verticalScrollBar() && (Event->type() == QEvent::Show || Event->type() == QEvent::Hide);
    // updateGeometry makes the parent layout ask for sizeHint again. The event itself still goes
    // to the base class, which does its own scrolling work with it.
    if (columnChanged || barChanged)
        updateGeometry();
    return QScrollArea::eventFilter(Watched, Event);
}
