#ifndef QZSTPROJECTPREFFILETYPES_H
#define QZSTPROJECTPREFFILETYPES_H

#include "gravik_export.h"
#include "preferenceitem.h"
#include "qzstmapselector.h"

#include <QMap>
#include <QPointer>
#include <QString>

// The "Source File Types" page of the project preferences: the user's source file types, an
// extension pattern (wildcards separated by ";") to its title.
class GRAVIK_EXPORT QZStProjectPrefFileTypes : public PreferenceItem
{
    Q_OBJECT
public:
    QZStProjectPrefFileTypes(const QString& title, const QString& tag, const QString& helpTag);

    // The label "File Types:" and a map editor ("Extension", "Title") filled from the map.
    QWidget* createWidget(QWidget* parent) override;
    // Nothing: the editor is filled when it is made.
    void updateContents() override {}
    // The map becomes the editor's.
    void apply() override;
    void cancel() override {}
    // No file type of the user's; the editor, when there is one, is emptied too.
    void defaults() override;

    QZStMapSelector* mapSelector() const { return _selector; }

    QMap<QString, QString> fileTypes() const { return _fileTypes; }
    void setFileTypes(const QMap<QString, QString>& types) { _fileTypes = types; }

private:
    QPointer<QZStMapSelector> _selector;
    QMap<QString, QString> _fileTypes;
};

#endif
