#ifndef SAMPLEACTION_H
#define SAMPLEACTION_H

#include "sampleinformation.h"

#include <QStringList>
#include <QWidget>

// What the activity, import and export samples share: the actions "first" and "second", a logo
// per action, neither title() nor description() overridden. Starting an action leaves its key
// in the parent's property "started".
template <class Base>
class SampleAction : public SampleInformation<Base>
{
public:
    QStringList featureList() const override { return {QStringLiteral("first"), QStringLiteral("second")}; }
    QString logo(const QString& key) const override { return key + QStringLiteral(".png"); }

protected:
    static void leave(const QString& key, QWidget* parent)
    {
        if (parent)
            parent->setProperty("started", key);
    }
};

#endif
