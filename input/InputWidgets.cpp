#include "InputWidgets.h"
#include "ZResource.h"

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

QLabel* PictureLabel(QWidget* Parent)
{
    auto* label = new QLabel(Parent);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(1, 1);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Colour(label, Qt::white);
    return label;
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

void ShowFitted(QLabel* Label, const QImage& Picture)
{
    if (Picture.isNull()) {
        Label->setPixmap(QPixmap());
        return;
    }
    Label->setPixmap(
        QPixmap::fromImage(Picture.scaled(Label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace InputWidgets
