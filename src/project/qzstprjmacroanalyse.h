#ifndef QZSTPRJMACROANALYSE_H
#define QZSTPRJMACROANALYSE_H

#include "gravik_export.h"
#include "qzstanalysemacro.h"

class QTreeWidgetItem;
class QZStData;
class StudioInterface;

// The macro expander with the values of the project model: made on the stack for one project
// object (usually a node) or for one item of the explorer's lists, it answers $$ keywords from
// the object, its project, the node's current configuration and output files, and the host.
class GRAVIK_EXPORT QZStPrjMacroAnalyse : public QZStAnalyseMacro
{
public:
    explicit QZStPrjMacroAnalyse(QZStData* data);
    explicit QZStPrjMacroAnalyse(QTreeWidgetItem* item);
    ~QZStPrjMacroAnalyse() override;

    QString interpretMacro(int& code) override;
    // @@PROMPT asks with a dialog only for a caption and never in batch mode; @@EDITOR and
    // @@OPEN give nothing.
    QString interpretFunction(int& code, QStringList arguments, QString caption) override;
    // The message goes to the host's second console.
    void errorHandle(const QString& message) override;

private:
    QString itemMacro(int code) const;
    QString setting(const char* key) const;
    QString outFiles(const QString& kind) const;

    StudioInterface* _studio = nullptr;
    QZStData* _data = nullptr;
    QTreeWidgetItem* _item = nullptr;
};

#endif
