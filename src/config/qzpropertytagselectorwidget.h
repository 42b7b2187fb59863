#ifndef QZPROPERTYTAGSELECTORWIDGET_H
#define QZPROPERTYTAGSELECTORWIDGET_H

#include "gravik_export.h"
#include "qzpropertywidget.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class QZPropertyTagSelector;
class QZStFile;
class QZStTestedTag;

// The editor of a tag-selector setting: a line with the left-out names joined by ",", the
// "..." button that opens the selection dialog over the node's tags, and the reset button.
class GRAVIK_EXPORT QZPropertyTagSelectorWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyTagSelectorWidget(QZPropertyTagSelector* property, QWidget* parent = nullptr,
                                const char* name = nullptr);

    QLineEdit* lineEdit() const { return _lineEdit; }

public slots:
    void update(const QVariant& value) override;
    void commit(const QStringList& list);
    // Names separated by ","; empty names are dropped, the others kept as typed.
    void commit(const QString& text);
    // Lists the node's tags, ticked except those the value names; "&Ok" stores the unticked.
    void edit() override;

private:
    // Appends the file's candidate tags. Without `checkAbort` it never stops; with it, it
    // stops and answers false when the host's progress was aborted before a tag.
    bool collect(QZStFile* file, QList<QZStTestedTag*>& candidates, bool checkAbort);

    QLineEdit* _lineEdit = nullptr;
    QZPropertyTagSelector* _tagProperty = nullptr;
};

#endif
