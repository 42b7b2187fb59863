// The Add Child and Append menus of a container in a program without test-node plug-ins: no
// plug-in items and no separator of their own.

#include "qzstnodecontainer.h"
#include "qzstnodeplugincenter.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "teststudio.h"

#include <QMenu>
#include <QtTest>

#include <memory>

// Builds both popup menus of a group node under a host whose feature list for the test-node
// interface is empty, and checks how they end. The host is installed first, because the project
// and the nodes are created under it, and is taken out again last.
class TestQZStNodeContainerMenusNoPlugin : public QObject
{
    Q_OBJECT
private slots:
    void noPluginItems();

private:
    TestStudio _host;
};

void TestQZStNodeContainerMenusNoPlugin::noPluginItems()
{
    QZStData::initialize(&_host, nullptr);
    QVERIFY(QZStNodePluginCenter::nodePluginCenter()->featureList(QUuid(QZST_NODETEST_IID)).isEmpty());
    QZStProject project;
    project.create(QStringLiteral("P"));
    auto* group = new QZStNodeContainer(QStringLiteral("G"), QPixmap(), &project, nullptr);
    std::unique_ptr<QMenu> add(group->addChildPopupMenu(nullptr));
    std::unique_ptr<QMenu> append(group->addNextPopupMenu(nullptr));
    // A separator for an empty plug-in section would land third from the end, where the component
    // testing entry must stand.
    for (QMenu* m : {add.get(), append.get()}) {
        const QList<QAction*> actions = m->actions();
        QCOMPARE(actions.last()->text(), QStringLiteral("External command..."));
        QVERIFY(actions.at(actions.size() - 2)->isSeparator());
        QVERIFY(!actions.at(actions.size() - 3)->isSeparator());
        QCOMPARE(actions.at(actions.size() - 3)->text(), QStringLiteral("Component Testing for C or Ada..."));
    }
    // The exact sizes catch an extra entry higher up, which the look at the last three cannot see.
    QCOMPARE(add->actions().size(), 12);
    QCOMPARE(append->actions().size(), 9);
    QZStData::initialize(nullptr, nullptr);
}

QTEST_MAIN(TestQZStNodeContainerMenusNoPlugin)
#include "tst_qzstnodecontainermenusnoplugin.moc"
