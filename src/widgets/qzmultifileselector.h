#ifndef QZMULTIFILESELECTOR_H
#define QZMULTIFILESELECTOR_H

#include "gravik_export.h"
#include "qzpathbox.h"

#include <QDialog>

// Lets the user collect several files in a path box; the caller reads pathBox after exec().
class GRAVIK_EXPORT QZMultiFileSelector : public QDialog
{
    Q_OBJECT
public:
    QZMultiFileSelector(const QString& label, const QString& directory, const QStringList& filters,
                        QWidget* parent = nullptr, const char* name = nullptr,
                        QZPathBox::SelectorMode selector = QZPathBox::PlainItems);

    QZPathBox* pathBox;

protected slots:
    void accept() override;
    void reject() override;
};

#endif
