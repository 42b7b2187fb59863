#ifndef CALCWIZARDTEST_H
#define CALCWIZARDTEST_H

#include "modalanswer.h"
#include "propertyeditoredit.h"
#include "qzstconfiguration.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "qzststartsettingspage.h"
#include "qzsttargetpackage.h"
#include "installationhost.h"
#include "teststudio.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

// The fixture of a wizard test binary: the recording host on the installation, a work copy of
// the calc example in a temporary directory, opened as the project, and what the tests share
// to click through a wizard and leave the project as they found it.
class CalcWizardTest : public QObject
{
protected:
    // Sets up the host and copies the calc example to `work`; the caller adds its own sources.
    void startCalc()
    {
        startDir = QDir::currentPath();
        QVERIFY(startOnInstallation(host));

        QVERIFY(dir.isValid());
        work = dir.filePath(QStringLiteral("calc"));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), work}),
                 0);
    }
    // Copies examples/<example>/src/<name> to `to` (the work copy's "src" when empty).
    void copyExample(const char* example, const char* name, const QString& to = QString())
    {
        const QString from = QStringLiteral(GRAVIK_SOURCE_DIR "/examples/") + QLatin1String(example)
            + QStringLiteral("/src/") + QLatin1String(name);
        QVERIFY(QFile::copy(from, to.isEmpty() ? src(QLatin1String(name)) : to));
    }
    // Opens the work copy as the project, from within it.
    void openCalc()
    {
        QVERIFY(QDir::setCurrent(work));
        project = new QZStProject;
        project->open(work + QStringLiteral("/calc.gvp"));
        QVERIFY(project->isLoaded());
        QVERIFY(project->currentConfiguration());
    }
    void closeCalc()
    {
        delete project;
        project = nullptr;
        QZStTargetPackage::terminate(nullptr, nullptr);
        QDir::setCurrent(startDir);
    }
    // Closes what a test left open and deletes what it added to the project, so that every test
    // starts from the same names.
    void dropAdded()
    {
        ModalAnswer::closeAllModal();
        for (QZStData* d : topChildren())
            if (!before.contains(d))
                delete d;
    }

    QList<QZStData*> topChildren() const
    {
        QList<QZStData*> out;
        for (QZStData* d = project->firstChild(); d; d = d->nextSibling())
            out << d;
        return out;
    }
    QString src(const QString& name) const { return work + QStringLiteral("/src/") + name; }
    void writeFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void click(QPushButton* b)
    {
        QVERIFY(b->isVisible());
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Clicks the row's check box.
    void check(QTreeWidget* view, QTreeWidgetItem* row)
    {
        QVERIFY(row);
        view->scrollToItem(row);
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = view->visualRect(view->indexFromItem(row, 0));
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
        const Qt::CheckState was = row->checkState(0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(row->checkState(0) != was);
    }
    // Types the name into the "Test Name" field of the settings page.
    void setTestName(QZStStartSettingsPage* page, const QString& name)
    {
        auto* edit = open<QZPropertyLineEditWidget>(page->propertyEditor(), QStringLiteral("General"),
                                                    QStringLiteral("Test Name"));
        QVERIFY(edit);
        edit->lineEdit()->selectAll();
        QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(edit->lineEdit(), name);
        QCOMPARE(page->getNodeName(), name);
    }
    // Builds the node and waits for the end of its chain.
    bool buildAndWait(QZStNode* n)
    {
        QSignalSpy finished(n, &QZStNode::buildExecuteFinished);
        n->build();
        if (!finished.wait(120000) && finished.isEmpty())
            return false;
        return QTest::qWaitFor([n] { return !n->isInChain(); }, 20000);
    }

    TestStudio host;
    QTemporaryDir dir;
    QString startDir;
    QString work;
    QZStProject* project = nullptr;
    // The project's top children when the test began.
    QList<QZStData*> before;
};

#endif
