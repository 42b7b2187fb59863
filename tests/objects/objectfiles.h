#ifndef OBJECTFILES_H
#define OBJECTFILES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

class QZStData;

// Helpers of the object-view tests: the fixtures of tests/objects/fixtures, and the outline of an
// object view.
namespace ObjectFiles {

// The fixture as the library writes it for a project in `projectDir` with the installation at
// `installDir`: the fixtures name them @PROJECT_DIR@ and @INSTALL_DIR@.
QByteArray fixture(const QString& name, const QString& projectDir, const QString& installDir);
// The items below `top` in tree order, two blanks a level: a folder as "name [filters]", a file
// by its key, a tag by its name.
QStringList outline(const QZStData* top);

} // namespace ObjectFiles

#endif
