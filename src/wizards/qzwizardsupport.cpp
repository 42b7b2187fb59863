#include "qzwizardsupport.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzstprojectpref.h"
#include "qzstprojectprefgeneral.h"
#include "qzwizard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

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

QToolButton* toolButton(QWidget* parent, const QPixmap& pixmap, const QString& text, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(pixmap));
    b->setText(text);
    b->setToolTip(text);
    return b;
}

DialogButtons dialogButtons(QDialog* dialog, const QString& okText, const QString& cancelText,
                            const QString& helpText, int spacing, const QList<QWidget*>& extra, bool trailing)
{
    DialogButtons b;
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.ok = new QPushButton(okText, dialog);
    b.ok->setObjectName(QStringLiteral("ok"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(cancelText, dialog);
    b.cancel->setObjectName(QStringLiteral("cancel"));
    b.help = new QPushButton(helpText, dialog);
    b.help->setObjectName(QStringLiteral("help"));
    const QList<QWidget*> widgets = QList<QWidget*>{b.ok, b.cancel} + extra + QList<QWidget*>{b.help};
    for (int i = 0; i < widgets.size(); ++i) {
        if (i > 0 && spacing > 0)
            b.row->addSpacing(spacing);
        b.row->addWidget(widgets.at(i));
    }
    if (trailing && spacing > 0)
        b.row->addSpacing(spacing);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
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
