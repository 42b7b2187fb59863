// An open-link module "sampleopenlink" with information texts of its own, and a doLink that
// leaves the link in the parent's property "link".

#include "qzstopenlinkplugin.h"

#include <QWidget>
#include <QtPlugin>

// Answers fixed texts about itself and acts only in doLink(). The plug-in stores nothing: the
// outcome lives on the caller's widget, where a later link replaces an earlier one.
class SampleOpenLinkPlugin : public QZStOpenLinkPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_OPENLINK_IID FILE "gravik/gravikplugin.json")
public:
    QString name() const override { return QStringLiteral("sampleopenlink"); }
    QString title() const override { return QStringLiteral("Open a Sample Link"); }
    void doLink(const QString& link, QWidget* parent) override
    {
        // Without a parent there is nowhere to leave the link, so the call has no effect.
        if (parent)
            parent->setProperty("link", link);
    }

    // These texts are all non-empty and differ from one another, so a caller that mixes up two of
    // them gets a visibly wrong value. The modules built on SampleInformation leave most of theirs
    // null.
    QString pluginName() const override { return QStringLiteral("Sample Links"); }
    QString pluginIcon() const override { return QStringLiteral("link.png"); }
    QString pluginDescription() const override { return QStringLiteral("Opens sample links"); }
    QString pluginCompanyName() const override { return QStringLiteral("Sample Company"); }
    QString pluginCompanyIcon() const override { return QStringLiteral("company.png"); }
    QString pluginCompanyDescription() const override { return QStringLiteral("Makers of samples"); }
    QString pluginCopyRight() const override { return QStringLiteral("(c) the samples"); }
    QString pluginVersion() const override { return QStringLiteral("2.5"); }
    QDate pluginCreation() const override { return QDate(2023, 3, 14); }
};

#include "sampleopenlink.moc"
