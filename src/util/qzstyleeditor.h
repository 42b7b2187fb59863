#ifndef QZSTYLEEDITOR_H
#define QZSTYLEEDITOR_H

#include "gravik_export.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QListWidgetItem>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QZColorButton;
class QZRes;
class QZResGroup;
class QZSpinBox;

// A named set of display attributes for one kind of text, with its resource form: a group
// tagged with the name holding "label" and "font" strings (the font in QFont::toString()
// form) and "foreground" and "background" RGB values. The host owns and stores styles.
class GRAVIK_EXPORT QZStyle
{
public:
    // Reads a group; anything else is ignored. Unknown tags, and known tags on a value of
    // another type, are skipped and leave the field as it was.
    void fromResources(QZRes* res);
    // A new group, owned by the caller.
    QZResGroup* toResources() const;

    QString name;
    QString label;
    QFont font;
    QColor background;
    QColor foreground;
};

// An entry of the style list: the style's label, carrying the style.
class GRAVIK_EXPORT QZStyleListBoxItem : public QListWidgetItem
{
public:
    QZStyleListBoxItem(QListWidget* box, QZStyle* style);
    QZStyle* style() const { return _style; }

private:
    QZStyle* _style;
};

// An embeddable panel listing styles and editing the selected one in place, with the result on
// a sample line. The styles belong to the caller; the editor changes them and emits modified()
// after every change.
//
// The sample shows the colours in every colour group, so that an inactive window shows them too.
// The size box stands for point sizes: a style shows its point size (its pixel size when it has
// none), and both a new size and a new family set the point size.
class GRAVIK_EXPORT QZStyleEditor : public QWidget
{
    Q_OBJECT
public:
    // The bool argument is not used.
    explicit QZStyleEditor(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                           Qt::WindowFlags f = Qt::WindowFlags());

    void setStyles(const QList<QZStyle*>& styles);
    QList<QZStyle*> styles() const { return _styles; }
    QZStyle* currentStyle() const { return _current; }

    // Connects and disconnects the editing widgets' signals to the editing slots.
    void connectUpdate();
    void disconnectUpdate();

    // The font box's text for a font family: "family [foundry]" for "foundry-family", first
    // letter upper case.
    static QString familyLabel(const QString& family);

signals:
    void modified(QZStyle* style);

private slots:
    virtual void setBold(bool on);
    virtual void setItalic(bool on);
    virtual void setUnderline(bool on);
    virtual void setForeground(QZColorButton* button);
    virtual void setBackground(QZColorButton* button);
    virtual void selectStyle(int index);
    virtual void fontChanged(int index);
    virtual void fontSizeChanged(int size);

private:
    void showSample();

    QStringList _families;
    QList<QZStyle*> _styles;
    QZStyle* _current = nullptr;

    QListWidget* _list = nullptr;
    QWidget* _editSide = nullptr;
    QComboBox* _fontBox = nullptr;
    QZSpinBox* _fontSize = nullptr;
    QZColorButton* _fore = nullptr;
    QZColorButton* _back = nullptr;
    QCheckBox* _bold = nullptr;
    QCheckBox* _italic = nullptr;
    QCheckBox* _underline = nullptr;
    QLineEdit* _sample = nullptr;
};

#endif
