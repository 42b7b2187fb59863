#ifndef SAMPLEINFORMATION_H
#define SAMPLEINFORMATION_H

#include <QDate>
#include <QString>

// The information texts of a sample module: its class name as its plug-in name, null for the
// rest.
template <class Base>
class SampleInformation : public Base
{
public:
    QString pluginName() const override { return QString::fromLatin1(this->metaObject()->className()); }
    QString pluginIcon() const override { return QString(); }
    QString pluginDescription() const override { return QString(); }
    QString pluginCompanyName() const override { return QString(); }
    QString pluginCompanyIcon() const override { return QString(); }
    QString pluginCompanyDescription() const override { return QString(); }
    QString pluginCopyRight() const override { return QString(); }
    QString pluginVersion() const override { return QString(); }
    QDate pluginCreation() const override { return QDate(); }
};

#endif
