#ifndef QZCOLORBUTTON_H
#define QZCOLORBUTTON_H

#include "gravik_export.h"

#include <QColor>
#include <QPushButton>

// A push button showing a colour; clicking it lets the user pick another in the colour dialog.
class GRAVIK_EXPORT QZColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QZColorButton(QWidget* parent = nullptr, const char* name = nullptr);

    const QColor& color() const { return _color; }
    // Nothing for the present colour; otherwise stores it, repaints and, unless silent, emits
    // colorChanged(). The pointer form does nothing for null.
    void setColor(const QColor& c, bool silent = false);
    void setColor(const QColor* c, bool silent = false);

signals:
    void colorChanged(QZColorButton* button);

protected:
    void paintEvent(QPaintEvent* e) override;

private slots:
    void openDialog();

private:
    QColor _color;
};

#endif
