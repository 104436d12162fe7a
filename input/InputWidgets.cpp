#include "InputWidgets.h"
#include "ZResource.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace InputWidgets {

void Colour(QWidget* Widget, const QColor& Colour)
{
    Widget->setAutoFillBackground(true);
    QPalette palette = Widget->palette();
    palette.setColor(QPalette::Window, Colour);
    Widget->setPalette(palette);
}

QWidget* Divider(QWidget* Parent)
{
    auto* divider = new QWidget(Parent);
    divider->setFixedWidth(3);
    Colour(divider, QColor(0x00, 0x30, 0x5E));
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
        return {};
    }
    return picture;
}

} // namespace InputWidgets

TPictureLabel::TPictureLabel(QWidget* Parent)
    : QLabel(Parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    InputWidgets::Colour(this, Qt::white);
}

void TPictureLabel::SetPicture(const QImage& Picture)
{
    FPicture = Picture;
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
    setPixmap(QPixmap::fromImage(FPicture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool InputWidgets::OpenListOnCursorDown(QComboBox* List, const QEvent* Event)
{
    if (!List || Event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    if (key->key() != Qt::Key_Down || key->modifiers() != Qt::NoModifier)
        return false;
    // A plain combo box would step to the next zone, which would store and compute it at once.
    List->showPopup();
    return true;
}
