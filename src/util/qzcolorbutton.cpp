/*
 * A click and setColor() both change the one stored colour, and paintEvent() draws it over the
 * normal button.
 */
#include "qzcolorbutton.h"

#include <QColorDialog>
#include <QPainter>

QZColorButton::QZColorButton(QWidget* parent, const char* name)
    : QPushButton(parent), _color(Qt::black)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    connect(this, &QPushButton::clicked, this, &QZColorButton::openDialog);
}

void QZColorButton::setColor(const QColor& c, bool silent)
{
    if (c == _color)
        return;
    // Stored before the signal goes out, so a slot that reads color() gets the new value.
    _color = c;
    update();
    if (!silent)
        emit colorChanged(this);
}

void QZColorButton::setColor(const QColor* c, bool silent)
{
    if (c)
        setColor(*c, silent);
}

void QZColorButton::openDialog()
{
    // A cancelled dialog returns an invalid colour, which the test below turns into no change.
    const QColor c = QColorDialog::getColor(_color, this, QString(), QColorDialog::DontUseNativeDialog);
    if (c.isValid() && c != _color) {
        _color = c;
        update();
        emit colorChanged(this);
    }
}

void QZColorButton::paintEvent(QPaintEvent* e)
{
    // The base class paints first; otherwise its button face would cover the swatch.
    QPushButton::paintEvent(e);
    QPainter p(this);
    p.setBrush(_color);
    // The outline covers the pixels of the inset rectangle (a pen draws right and below).
    p.drawRect(4, 4, width() - 9, height() - 9);
}
