#ifndef QZSTUNITTESTINGITEMWIZARD_H
#define QZSTUNITTESTINGITEMWIZARD_H

#include "gravik_export.h"
#include "qzwizard.h"

#include <QSet>
#include <QString>

class QPushButton;
class QZGenerationResultPage;
class QZStATag;
class QZStNodeTest;
class QZStProject;
class QZStStartComponentTesting;
class QZStStartSettingsPage;
class QZSummaryPage;

// The Component Testing Wizard for one element of the object view (a function, class, method,
// Ada unit or source file) in three pages: the generation settings, a summary and the generation
// result. From construction it holds one test node of the project's language, linked under the
// project but not announced, and one start activity for the element. Next on the summary runs the
// generation; Finish creates the generated nodes and announces the test node; Cancel takes the
// test node out of the project and discards it.
//
// A test node name becomes a directory name: one holding "/" or "\", and the names "." and "..",
// are refused in every language. Back from the result page purges a Java harness directory only
// when this wizard made it.
class GRAVIK_EXPORT QZStUnitTestingItemWizard : public QZWizard
{
    Q_OBJECT
    friend class TestQZStUnitTestingItemWizard;

public:
    explicit QZStUnitTestingItemWizard(QZStATag* tag, QWidget* parent = nullptr, const char* name = nullptr);
    ~QZStUnitTestingItemWizard() override;

    // Read access for the host and the tests.
    QZStNodeTest* node() const { return testNode; }
    QZStStartComponentTesting* activity() const { return startComponentTesting; }
    unsigned languageType() const { return language; }
    unsigned mask() const { return generationMask; }
    QString proposedName() const { return nodeName; }
    QZStStartSettingsPage* settings1Page() const { return settingsPage; }
    QZSummaryPage* summary2Page() const { return summaryPage; }
    QZGenerationResultPage* result3Page() const { return resultPage; }
    QPushButton* page1TestSettingsButton() const { return _testSettings1; }
    QPushButton* page1ProjectSettingsButton() const { return _projectSettings1; }
    // The rich text last given to the summary.
    QString summaryHtml() const { return _summaryHtml; }

protected slots:
    void next() override;
    void back() override;
    void settings();
    void projectSettings();
    void testSettings();
    void help() override;

protected:
    void finish() override;
    void cancel() override;

private:
    void setupEnvironment();
    void setupPage1();
    void updatePage1();
    void setupPage2();
    void setupPage5();
    void nextPage1();
    void fillSummaryPage();
    void nextPage2();
    void generateScript();
    bool typicalMode() const;
    // Creates the directory, noting it when this wizard made it.

    QZStProject* project = nullptr;
    QZStATag* tag = nullptr;
    QZStNodeTest* testNode = nullptr;
    unsigned language = 0;
    unsigned generationMask = 0;
    QString nodeName;
    QZStStartComponentTesting* startComponentTesting = nullptr;
    QZStStartSettingsPage* settingsPage = nullptr;
    QZSummaryPage* summaryPage = nullptr;
    QZGenerationResultPage* resultPage = nullptr;

    QPushButton* _testSettings1 = nullptr;
    QPushButton* _projectSettings1 = nullptr;
    QString _summaryHtml;
    // Directories this wizard made (creation status 0).
    QSet<QString> _madeDirs;
    // Finish announced the test node, or Cancel discarded it.
    bool _done = false;
};

#endif
