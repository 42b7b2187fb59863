#ifndef VIEWERMODULE_H
#define VIEWERMODULE_H

// One report-viewer module of the installation loaded through QPluginLoader, as the host loads
// it, holding its viewer interface; and the screenshot a test keeps of a viewer's window.

#include "qgplugin.h"
#include "qunknowninterface.h"
#include "qzstpluginids.h"
#include "qzstviewerinterface.h"

#include <QDir>
#include <QImage>
#include <QPluginLoader>
#include <QWidget>
#include <QtTest>

struct ViewerModule
{
    explicit ViewerModule(const QString& file) : loader(QDir(GRAVIK_INSTALLATION_DIR "/plugins").filePath(file))
    {
        auto* root = qobject_cast<QGPlugin*>(loader.instance());
        if (!root)
            return;
        unknown = root->iface();
        QUnknownInterface* i = nullptr;
        if (unknown->queryInterface(IID_QZStViewer, &i) == 0)
            viewer = static_cast<QZStViewerInterface*>(i);
    }
    ~ViewerModule()
    {
        if (viewer)
            viewer->release();
        if (unknown)
            unknown->release(); // the root's own reference: the forwarder and the root go
    }
    ViewerModule(const ViewerModule&) = delete;
    ViewerModule& operator=(const ViewerModule&) = delete;

    QPluginLoader loader;
    QUnknownInterface* unknown = nullptr;
    QZStViewerInterface* viewer = nullptr;
};

// What the user sees, kept beside the test binaries as screenshots/NAME.png.
inline void saveScreenshot(QWidget* window, const QString& name)
{
    if (!window->isVisible()) {
        window->resize(800, 500);
        window->show();
    }
    const QImage shot = window->grab().toImage();
    QVERIFY(!shot.isNull());
    QVERIFY(QDir().mkpath(GRAVIK_TEST_BINARY_DIR "/screenshots"));
    QVERIFY(shot.save(QStringLiteral(GRAVIK_TEST_BINARY_DIR "/screenshots/%1.png").arg(name)));
}

#endif
