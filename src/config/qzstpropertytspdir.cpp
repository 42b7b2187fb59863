/*
 * Lets one setting hold either a package identifier or a project directory. A flag in the same
 * store decides which, and it is read anew at each query.
 */
#include "qzstpropertytspdir.h"

#include "qzpropertystore.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzsttspdirwidget.h"

namespace {

bool _isUseAsPathItem(const QZStPropertyTSPDir* property)
{
    // Without a store, or with a flag that reads as an invalid QVariant, the path counts as not
    // relative.
    const QZPropertyStore* store = qzPropertyStoreOf(property);
    return store && store->property(QStringLiteral("targetPathAsRelative")).toBool();
}

} // namespace

QWidget* QZStPropertyTSPDir::createEditor(QWidget* parent)
{
    return new QZStTSPDirWidget(this, parent, nullptr);
}

QString QZStPropertyTSPDir::basePath() const
{
    auto* configuration = dynamic_cast<QZStConfiguration*>(qzPropertyStoreOf(this));
    if (!configuration || !configuration->node())
        return QString();
    QZStProject* project = configuration->node()->project();
    return project ? project->directory() : QString();
}

bool QZStPropertyTSPDir::isRelative() const
{
    return _isUseAsPathItem(this);
}
