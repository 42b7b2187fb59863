#ifndef QZSTTSPDIRWIDGET_H
#define QZSTTSPDIRWIDGET_H

#include "gravik_export.h"
#include "qzpropertywidget.h"

class QZStPropertyTSPDir;

// The editor of the target package directory. Typing stores the text as typed. The "..."
// button opens the multi-line text editor, or, when the package lies in the project
// ("targetPathAsRelative"), a directory dialog whose choice is stored relative to the project
// directory.
class GRAVIK_EXPORT QZStTSPDirWidget : public QZPropertyLineEditWidget
{
    Q_OBJECT
public:
    QZStTSPDirWidget(QZStPropertyTSPDir* property, QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    // Stores `directory`, relative to the project directory when the package lies in the
    // project, and shows what was stored.
    void commit(const QString& directory);
    void edit() override;

private:
    QZStPropertyTSPDir* _tspDir;
    QWidget* _parent;
};

#endif
