/*
 * Stores a project's directory and file name and joins them into a path; the menu, double-click
 * and version-control hooks do nothing here or return null or an empty list.
 */
#include "qzstproject.h"

#include <QDir>

bool QZStProject::_modeBatch = false;

QZStProject::QZStProject(const QString& name, const QString& directory, const QString& fileName)
    : QZStData(name, QPixmap(), nullptr, nullptr)
{
    _directory = directory;
    _fileName = fileName;
}

QZStProject::~QZStProject() = default;

// With both parts empty the result is still the separator, not an empty string.
QString QZStProject::path() const
{
    return _directory.value() + QDir::separator() + _fileName.value();
}

QMenu* QZStProject::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStProject::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStProject::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStProject::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStProject::localActionMenuItems(QMenu*) {}

QStringList QZStProject::vcsItems()
{
    return QStringList();
}

void QZStProject::doubleClickAction() {}
