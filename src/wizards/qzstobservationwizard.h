#ifndef QZSTOBSERVATIONWIZARD_H
#define QZSTOBSERVATIONWIZARD_H

#include "gravik_export.h"
#include "qzwizard.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPushButton;
class QZPathBox;
class QZSettingsJavaPage;
class QZStFile;
class QZStFileAnalyse;
class QZStNodeApplication;
class QZStProject;
class QZStTagSelector;
class QZSummaryPage;
class QZTestNamePage;
class QZWizardPage;

// The Runtime Analysis Wizard: one application node with an instrumented source node per source
// file. Application Files chooses the files, Selective Instrumentation the classes and functions
// left out of the instrumentation ("zsf_selective_class"), the Java page (Java only) the main
// class, class path and jar, then the node's name and a summary. The node is linked into the
// project from construction; Finish announces it and Cancel takes it out again.
class GRAVIK_EXPORT QZStObservationWizard : public QZWizard
{
    Q_OBJECT
    friend class TestQZStObservationWizard;

public:
    QZStObservationWizard(QZStProject* project, QWidget* parent, const char* name);
    ~QZStObservationWizard() override;

    // Read access for the host and the tests.
    QZStNodeApplication* node() const { return applicationNode; }
    unsigned languageType() const { return language; }
    QZWizardPage* filesPage() const { return page1; }
    QZWizardPage* selectionPage() const { return page2; }
    QZTestNamePage* namePage() const { return page3; }
    QZSummaryPage* summaryPage() const { return page4; }
    QZSettingsJavaPage* javaPage() const { return pageJava; }
    QZPathBox* filesPathBox() const { return filesBox; }
    QZStTagSelector* selector() const { return tagSelector; }
    QPushButton* page1TestSettingsButton() const { return _testSettings1; }
    QPushButton* page1ProjectSettingsButton() const { return _projectSettings1; }
    // The file analysis while it runs, else null.
    QZStFileAnalyse* analysis() const;
    // The rich text last given to the summary.
    QString summaryHtml() const { return _summaryHtml; }

    QStringList projectFiles();
    QStringList filters();
    // The summary of the files and the unchecked tags as it stands (rich text).
    QString buildSummary();
    // Whether a class of that qualified name is the main class: the same name, or the main
    // class's last part after a ".".
    static bool isMainClass(const QString& qualifiedName, const QString& mainClass);

protected slots:
    void nextEnabled(bool enable);
    void nameChanged(const QString& text);
    void settings();
    void projectSettings();
    void testSettings();
    void next() override;
    void back() override;
    void help() override;

private slots:
    void updateTagSelector();

protected:
    void showPage(QWidget* page) override;
    void finish() override;
    void cancel() override;

private:
    void setupPage1();
    void setupPage2();
    void setupPageJava();
    void setupPage3();
    void setupPage4();
    void updatePage1();
    void nextPage1();
    void nextPage2();
    void nextPageJava();
    void nextPage3();
    void updateSettings();
    void updateSelection();
    void updateJavaSettings();
    void updateJavaSelection();

    QZWizardPage* page1 = nullptr;
    QZWizardPage* page2 = nullptr;
    QZTestNamePage* page3 = nullptr;
    QZSummaryPage* page4 = nullptr;
    QZSettingsJavaPage* pageJava = nullptr;
    QZPathBox* filesBox = nullptr;
    QZStTagSelector* tagSelector = nullptr;
    QZStProject* project = nullptr;
    QZStNodeApplication* applicationNode = nullptr;
    unsigned language = 0;
    QList<QZStFile*> fileList;
    bool savedAutotag = true;

    QPushButton* _testSettings1 = nullptr;
    QPushButton* _projectSettings1 = nullptr;
    QPointer<QZStFileAnalyse> _analyse;
    QString _summaryHtml;
    // Finish announced the node, or Cancel discarded it.
    bool _done = false;
};

#endif
