#include "qzwizardsupport.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzwizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPushButton>

namespace QZWizardSupport {

QString labels(const char* text)
{
    return QCoreApplication::translate("Wizards Labels", text);
}

QString html(const char* text, const char* comment)
{
    return QCoreApplication::translate("html", text, comment);
}

QZStProjectPrefGeneral* generalPreferences()
{
    QZStProjectPref* pref = QZStData::preferences();
    return pref ? pref->generalPage() : nullptr;
}

QPushButton* settingsButton(const QString& text, QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QIcon(GETPIX("settings_xpm", settings_xpm)), text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

bool makeDirectory(QSet<QString>& made, const QString& dir, int* status)
{
    const QString clean = QDir::cleanPath(dir);
    const bool ok = QZWizard::createDirectory(clean, true, status);
    if (ok && *status == 0)
        made.insert(clean);
    return ok;
}

bool purgeMadeDirectory(QSet<QString>& made, const QString& dir)
{
    if (!made.contains(dir))
        return true;
    if (!QZWizard::purgeDirectory(dir))
        return false;
    made.remove(dir);
    return true;
}

} // namespace QZWizardSupport
