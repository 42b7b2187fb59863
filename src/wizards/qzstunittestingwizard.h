#ifndef QZSTUNITTESTINGWIZARD_H
#define QZSTUNITTESTINGWIZARD_H

#include "gravik_export.h"
#include "qzststartcomponenttesting.h"
#include "qzstnodetest.h"
#include "qzwizard.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QZGenerationResultPage;
class QZPathBox;
class QZStATag;
class QZStCheckTestedTagItem;
class QZStComponentSelectionPage;
class QZStFile;
class QZStFileAnalyse;
class QZStMetricManager;
class QZStNodeGroup;
class QZStProject;
class QZStStartSettingsPage;
class QZSummaryPage;
class QZWizardPage;

// The Component Testing Wizard: five steps from the application's source files to new test
// nodes. Step 1 chooses the files (and whether static metrics are computed), step 2 the files or
// units under test, step 3 edits the generation settings, step 4 sums them up and step 5 runs the
// generation. Finish puts the group node (several activities) or its single test node into the
// project; Cancel takes the group node out of the project and discards it with its test nodes.
//
// Every activity made by a pass (the two calls of a step-2 Next, or the one of Generate) belongs
// to the wizard and is deleted exactly once, whatever the pages show later. A test node name
// becomes a directory or file name: one holding "/" or "\", and the names "." and "..", are
// refused in every language.
class GRAVIK_EXPORT QZStUnitTestingWizard : public QZWizard
{
    Q_OBJECT
    friend class TestQZStUnitTestingWizard;

public:
    QZStUnitTestingWizard(QZStProject* project, QWidget* parent, const char* name);
    ~QZStUnitTestingWizard() override;

    // Read access for the host and the tests.
    QZStNodeGroup* group() const { return groupNode; }
    unsigned languageType() const { return language; }
    unsigned mask() const { return generationMask; }
    QStringList filters() const { return fileFilters; }
    const QZStStartComponentTestingList& activities() const { return startComponentTestingList; }
    QZWizardPage* filesPage() const { return page1; }
    QZStComponentSelectionPage* selectionPage() const { return page2; }
    QZStStartSettingsPage* settingsPage() const { return page3; }
    QZSummaryPage* summaryPage() const { return page6; }
    QZGenerationResultPage* resultPage() const { return page7; }
    QZPathBox* filesPathBox() const { return filesBox; }
    QCheckBox* metricsBox() const { return metricsCheckBox; }
    QPushButton* page1TestSettingsButton() const { return _testSettings1; }
    QPushButton* page1ProjectSettingsButton() const { return _projectSettings1; }
    QZStMetricManager* metrics() const { return metricManager; }
    // The rich text last given to the summary.
    QString summaryHtml() const { return _summaryHtml; }
    const QMap<QString, QZStATag*>& tags() const { return tagMap; }
    // The candidates of step 1.
    QStringList projectFiles();
    // A Multiple Mode base name: "/" and "\" become "_".
    static QString safeBaseName(const QString& base);
    // Whether the name may become a test node's file or directory name in that language; the
    // characters refused are shown in `shown`.
    static bool acceptableNodeName(const QString& name, unsigned language, QString* shown = nullptr);
    // The summary block of one activity in that language, from the given headers and no-file text;
    // with the services fallback a C activity without a tested component shows its services.
    static QString activityBlock(QZStStartComponentTesting* activity, unsigned language, bool fileLayout,
                                 const QString& componentHeader, const QString& filesHeader, const QString& noFile,
                                 bool servicesFallback);

protected slots:
    void generate() override;
    void next() override;
    void back() override;
    void nextEnabled(bool enable);
    void nextEnabled();
    void testSettings();
    void projectSettings();
    void settings();
    void help() override;

private slots:
    void updateTagSelector();
    void metricsComputed();
    // Step 1's tagging of the project's sources has ended: they are listed.
    void sourcesAnalysed();

protected:
    void showPage(QWidget* page) override;
    void finish() override;
    void cancel() override;

private:
    void setupEnvironment();
    void setupPage1();
    void setupPage2();
    void setupPage3();
    void setupPage6();
    void setupPage7();
    void updatePage1();
    // Adds the project's source nodes missing from the object view to it and starts their tagging.
    void analyseStaleSources();
    void nextPage1();
    void nextPage2();
    void nextPage3();
    void nextPage6();
    void deleteDatis();
    QZStStartComponentTestingList createDatis(bool single);
    void fillSummaryPage();
    void generateScript();
    void generateOtlNames();
    bool createDir(const QZStStartComponentTestingList& list);
    // Creates the directory, noting it when this wizard made it.
    void adaFileStep(QZStATag* element, QZStStartComponentTesting* activity);
    void j2meStep(QZStStartComponentTesting* activity);
    QZStNodeTest* makeTestNode(const QString& name);
    QZStStartComponentTesting* makeActivity(QZStATag* tag, QZStNodeTest* node);
    QZStStartComponentTesting* makeActivity(const QList<QZStATag*>& tags, QZStNodeTest* node);
    bool typicalMode() const;
    bool singleModeChosen() const;
    void deletePassActivities();

    QZStProject* project;
    QZStNodeGroup* groupNode = nullptr;
    unsigned language = 0;
    unsigned generationMask = 0;
    QStringList fileFilters;
    QZStStartComponentTestingList startComponentTestingList;
    QMap<QString, QZStATag*> tagMap;
    QList<QZStFile*> fileList;
    QZStMetricManager* metricManager = nullptr;
    QList<QZStCheckTestedTagItem*> fileItemList;
    QMap<QString, QList<QZStCheckTestedTagItem*>> unitItemMap;
    QZWizardPage* page1 = nullptr;
    QZStComponentSelectionPage* page2 = nullptr;
    QZStStartSettingsPage* page3 = nullptr;
    QZSummaryPage* page6 = nullptr;
    QZGenerationResultPage* page7 = nullptr;
    QZPathBox* filesBox = nullptr;
    QCheckBox* metricsCheckBox = nullptr;
    QString zodScriptName;
    QString zocScriptName;
    bool analyseFiles = true;

    QPushButton* _testSettings1 = nullptr;
    QPushButton* _projectSettings1 = nullptr;
    // Every activity of the current pass, owned; startComponentTestingList is a part of it.
    QZStStartComponentTestingList _passActivities;
    // The test node of each activity of the pass, watched.
    QMap<QZStStartComponentTesting*, QPointer<QZStNodeTest>> _passNodes;
    // Directories this wizard made (creation status 0).
    QSet<QString> _madeDirs;
    QStringList _fileKeys;
    QPointer<QZStFileAnalyse> _analyse;
    QPointer<QZStFileAnalyse> _sourceAnalyse;
    // Step 1's word when no file can be listed.
    QLabel* _noSource = nullptr;
    QString _summaryHtml;
    // Finish gave the group node to the project.
    bool finishedWithGroup = false;
};

#endif
