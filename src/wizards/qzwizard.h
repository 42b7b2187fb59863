#ifndef QZWIZARD_H
#define QZWIZARD_H

#include "gravik_export.h"

#include <QString>
#include <QWizard>

// The base of the library's wizards: a QWizard with the host's window icon and a bold title.
// Finishing runs finish(), cancelling runs cancel(), before the dialog closes.
class GRAVIK_EXPORT QZWizard : public QWizard
{
    Q_OBJECT
public:
    QZWizard(QWidget* parent, const char* name, bool modal);

    // Makes `dir` (with missing parents). True when it exists (status 2) or was made (status 0);
    // false (status 1) when it cannot be made, after a warning unless `silent`. `status` may be
    // null.
    static bool createDirectory(const QString& dir, bool silent, int* status);

public slots:
    void accept() override;
    void reject() override;

protected:
    virtual void finish() {}
    virtual void cancel() {}
};

#endif
