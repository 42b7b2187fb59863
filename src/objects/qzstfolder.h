#ifndef QZSTFOLDER_H
#define QZSTFOLDER_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"

#include <QList>

class QZStFile;

// A folder of a project's object view. Its filters (wildcards separated by ";") decide which
// new files it takes; its automatic re-analysis switch, on when it is made, says whether its
// changed files may be analysed again without being asked.
class GRAVIK_EXPORT QZStFolder : public QZStData
{
    Q_OBJECT
public:
    QZStFolder(const QString& name, QZStData* parent, QZStData* after);
    QZStFolder(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    QString filters() const { return _filter.value(); }
    void setFilters(const QString& filters) { _filter = filters; }
    // The folder at or below this one that takes the file name: sub-folders first, then the
    // folder's own filters; null when none does.
    QZStFolder* accept(const QString& name);
    // The entry of a project-relative path: the one already below this folder, else a new one
    // in the folder that takes it (this one when none does).
    QZStFile* addFile(const QString& key, bool quiet);
    // The entry of that key below this folder, or null.
    QZStFile* file(const QString& key) const;

    // The folder's switch together with the project preference of automatic tagging.
    bool automaticFileInformation() const;
    bool automaticFileInformationFlag() const { return _automatic; }
    void setAutomaticFileInformation(bool on) { _automatic = on; }

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

private:
    void initGlobal();

    QZStAttribute<QString> _filter;
    bool _automatic = true;
};

#endif
