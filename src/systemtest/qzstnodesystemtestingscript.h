#ifndef QZSTNODESYSTEMTESTINGSCRIPT_H
#define QZSTNODESYSTEMTESTINGSCRIPT_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QTextEdit>

class QZStNodeVirtualTester;

// One type definition of the API headers, as "typedefsList.pl" lists it.
struct TypedefNode
{
    QString typeName;
    QString fileName;
    int startLine = -1;
    int endLine = -1;
};
typedef QList<TypedefNode> TypedefNodeList;

// The node of a system-testing script (.zsy): its children are the virtual testers that play
// it and external commands. It runs no script after its children. It keeps the analysis of
// the script ("PreproTagSystemTest.pl", the .zsg result) up to date and the testers consistent
// with it, and runs the wizard's script generation and header analysis.
class GRAVIK_EXPORT QZStNodeSystemTestingScript : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeSystemTestingScript(QZStFile* file, QZStData* parent, QZStData* after);
    // Read from its <systemtesting_script> element, which wraps the element of its base.
    QZStNodeSystemTestingScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeSystemTestingScript(QZRes* resource, QZStData* parent, QZStData* after);
    ~QZStNodeSystemTestingScript() override;

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    // The test-script lines, then the rendezvous lines of a system-testing parent.
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    // True when a child node must be rebuilt; the script's own dates do not count.
    bool mustRebuilt() override;
    void setFileKey(const QString& key) override;
    void addChild(QZStData* child, QZStData* after) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;

    // The wizard's runs; each ends with its signal, also when it cannot start.
    void startGenerateNew(const QString& type, const QString& apiBaseName, const QString& apiPath,
                          QStringList& userApiFiles, bool withInstance);
    void startAnalyseHeader();
    // Analyses the script when it or an included file changed; ends with tagUpdated(). Asked
    // while an analysis runs, it starts nothing: that analysis's end answers.
    void startTag();
    bool isTaggingNeeded();
    bool isAnalysing() const { return _analysing; }
    // The last analysis result (the node keeps it), or null.
    QZRes* getTaggedData() const { return _result; }
    // Takes over a result read elsewhere, in place of the node's.
    void setTaggedData(QZRes* result);
    // Makes the testers consistent with `result`; their names, owned by the caller.
    QStringList* updateVirtualTesters(QZRes* result);

    QZStNodeVirtualTester* appendVT(const QString& name);
    QZStNodeVirtualTester* copyVT(const QString& source, const QString& name);
    // Refused (false) when no tester has that name or the tester lies in a running chain.
    bool removeVT(const QString& name);
    QZStNodeVirtualTester* getVT(const QString& name);

    // Steps of the script around its children for kinds derived from it; the script runs
    // none. The build chain goes on through the inherited buildAfterChildren().
    virtual void buildBeforeChildren(bool debug);
    virtual void buildAfterChildren(bool debug);

    // The analysis result file: the script's file name up to its last "." with ".zsg", in the
    // node's directory.
    QString zsgFileName();
    QString typedefFileName();
    // One type per line of at least four non-empty comma-separated fields; shorter lines are
    // skipped.
    static TypedefNodeList readTypedefs(QIODevice* device);

    // While set, the output of the node's scripts goes to this view instead of the console.
    QPointer<QTextEdit> outputView;

public slots:
    void charReceived(const QString& text) override;
    void charErrorReceived(const QString& text) override;
    void testerConfiguration() override;

signals:
    void tagUpdated();
    void analyseHeader(TypedefNodeList list);
    void generateNew();

protected slots:
    void generateNewTerminated();
    void analyseHeaderTerminated();
    void testScriptAnalyseTerminated();
    void openTesterConfiguration();

protected:
    using QZStNodeTestScript::buildAfterChildren;

private:
    void initGlobal();
    void warn(const QString& text);
    // False, with a console line, when a script of the node still runs.
    bool canStartScript();
    QZStNodeVirtualTester* announce(QZStNodeVirtualTester* tester, const QString& name);

    QZRes* _result = nullptr;
    QDateTime _stamp;
    QDateTime _analysisStart;
    bool _analysing = false;
    // What the running analysis wrote on its error output, shown with its failure.
    QString _analysisErrors;
};

Q_DECLARE_METATYPE(TypedefNode)

#endif
