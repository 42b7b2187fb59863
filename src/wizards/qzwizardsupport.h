#ifndef QZWIZARDSUPPORT_H
#define QZWIZARDSUPPORT_H

// Internal to the library (not installed): what the wizards' sources share.

#include "qzstobjectmenu.h"

#include <QSet>
#include <QString>

class QPushButton;
class QWidget;
class QZStProjectPrefGeneral;

namespace QZWizardSupport {

// A text of the "Wizards Labels" translation context.
QString labels(const char* text);
// A text of the "html" translation context.
QString html(const char* text, const char* comment = nullptr);

// The caption of the wizards' message boxes: the host's, empty without a host.
using QZStObjectMenu::hostCaption;

// The general page of the project preferences; null without preferences.
QZStProjectPrefGeneral* generalPreferences();

// A push button with the settings icon.
QPushButton* settingsButton(const QString& text, QWidget* parent, const char* name);

// QZWizard::createDirectory on the cleaned path, silent; the path is noted in `made` when this
// call made it (status 0).
bool makeDirectory(QSet<QString>& made, const QString& dir, int* status);
// Purges `dir` when it is noted in `made`, and forgets it once gone: a directory the wizard did
// not make stays whole. False only when a noted directory could not be removed.
bool purgeMadeDirectory(QSet<QString>& made, const QString& dir);

} // namespace QZWizardSupport

#endif
