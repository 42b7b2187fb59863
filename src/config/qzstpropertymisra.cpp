/*
 * Opens the rule editor widget on the property and finds the directories that go with its path,
 * both looked up from the store the property is bound to.
 */
#include "qzstpropertymisra.h"

#include "qzpropertystore.h"
#include "qzstconfiguration.h"
#include "qzstmisraconfwidget.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzstsettingsloader.h"

QWidget* QZStPropertyMisra::createEditor(QWidget* parent)
{
    return new QZStMisraConfWidget(this, parent, nullptr);
}

QString QZStPropertyMisra::projectDirectory() const
{
    // The cast gives null for an unbound property as well as for another kind of store.
    auto* configuration = dynamic_cast<QZStConfiguration*>(qzPropertyStoreOf(this));
    if (!configuration || !configuration->node())
        return QString();
    QZStProject* project = configuration->node()->project();
    return project ? project->directory() : QString();
}

QString QZStPropertyMisra2::basePath() const
{
    return _projectPath(qzPropertyStoreOf(this));
}
