#ifndef QZWIZARDSUPPORT_H
#define QZWIZARDSUPPORT_H

// Internal to the library (not installed): what the wizards' sources share.

#include "qzstobjectmenu.h"

#include <QList>
#include <QSet>
#include <QString>

class QDialog;
class QHBoxLayout;
class QPixmap;
class QPushButton;
class QToolButton;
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

// A tool button of the parent with the pixmap, the text as its text and tool tip, and the name.
QToolButton* toolButton(QWidget* parent, const QPixmap& pixmap, const QString& text, const char* name);

// The button row of a dialog: a stretch, then "OK" (the default), "Cancel", the `extra` widgets
// and "Help", named "ok", "cancel" and "help", children of the dialog; OK and Cancel are
// connected to accept() and reject(). `spacing` is added between two widgets, and after the
// last with `trailing`; with 0 the row's own spacing alone separates them.
struct DialogButtons {
    QHBoxLayout* row;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};
DialogButtons dialogButtons(QDialog* dialog, const QString& okText, const QString& cancelText,
                            const QString& helpText, int spacing, const QList<QWidget*>& extra = {},
                            bool trailing = false);

// QZWizard::createDirectory on the cleaned path, silent; the path is noted in `made` when this
// call made it (status 0).
bool makeDirectory(QSet<QString>& made, const QString& dir, int* status);
// Purges `dir` when it is noted in `made`, and forgets it once gone: a directory the wizard did
// not make stays whole. False only when a noted directory could not be removed.
bool purgeMadeDirectory(QSet<QString>& made, const QString& dir);

} // namespace QZWizardSupport

#endif
