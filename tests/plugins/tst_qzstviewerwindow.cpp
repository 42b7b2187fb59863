// The report-viewer window's base: the file lists it is given and the node they came from.

#include "qzstviewerwindow.h"

#include <QSignalSpy>
#include <QtTest>

class TestQZStViewerWindow : public QObject
{
    Q_OBJECT
private slots:
    void setFiles_data();
    void setFiles();
    void keepsNode();
};

void TestQZStViewerWindow::setFiles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("expectedMore");

    QTest::newRow("replace") << int(QZStViewerWindow::ReplaceFiles) << QStringList{"c", "a"} << QStringList{"c", "a"}
                             << QStringList();
    QTest::newRow("add without doubles") << int(QZStViewerWindow::AddFiles) << QStringList{"b", "c"}
                                         << QStringList{"a", "b", "c"} << QStringList{"m"};
    QTest::newRow("batch report replaces") << int(QZStViewerWindow::BatchReport) << QStringList{"r.zrd"}
                                           << QStringList{"r.zrd"} << QStringList();
}

void TestQZStViewerWindow::setFiles()
{
    QFETCH(int, mode);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, expectedMore);

    QWidget workspace;
    QZStViewerWindow window(&workspace, QStringLiteral("Tracer"));
    QCOMPARE(window.objectName(), QStringLiteral("Tracer"));
    QStringList first{"a", "b"};
    QStringList more{"m"};
    window.setFiles(&first, &more, QZStViewerWindow::ReplaceFiles);
    QSignalSpy changed(&window, &QZStViewerWindow::filesChanged);
    window.setFiles(&files, nullptr, QZStViewerWindow::ViewerMode(mode));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window.files(), expected);
    QCOMPARE(window.moreFiles(), expectedMore);
    QCOMPARE(int(window.mode()), mode);
    window.setMode(QZStViewerWindow::FollowTrace);
    QCOMPARE(window.mode(), QZStViewerWindow::FollowTrace);
    QCOMPARE(window.files(), expected);
}

void TestQZStViewerWindow::keepsNode()
{
    QZStViewerWindow window;
    window.setNode(nodeData{0, QStringLiteral("Project.Group.Node")});
    QCOMPARE(window.node().path, QStringLiteral("Project.Group.Node"));
    QCOMPARE(window.node().number, 0);
}

QTEST_MAIN(TestQZStViewerWindow)
#include "tst_qzstviewerwindow.moc"
