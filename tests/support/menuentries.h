#ifndef MENUENTRIES_H
#define MENUENTRIES_H

#include <QAction>
#include <QMenu>
#include <QStringList>

// The entry of `menu` with that text (mnemonic "&" included), or null.
inline QAction* menuEntry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The texts of the entries in order, "-" for a separator.
inline QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

#endif
