#ifndef PERIPHERALWIDGETS_H
#define PERIPHERALWIDGETS_H

// Small helpers of the widget tests in this folder.

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QTemporaryFile>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

// Renders the widget to <test binary dir>/pictures/<name>.png for a reviewer to look at.
inline void savePicture(QWidget* w, const QString& name)
{
    const QDir dir(QStringLiteral(GRAVIK_TEST_BINARY_DIR "/pictures"));
    QDir().mkpath(dir.path());
    const QPixmap pix = w->grab();
    QVERIFY2(!pix.isNull(), qPrintable(name));
    QVERIFY2(pix.save(dir.filePath(name + QStringLiteral(".png"))), qPrintable(name));
}

// Collects what the process writes to standard error while it lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        _file.open();
        _saved = ::dup(2);
        ::dup2(_file.handle(), 2);
    }
    ~StderrCapture() { restore(); }

    QString text()
    {
        restore();
        QFile in(_file.fileName());
        in.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(in.readAll());
    }

private:
    void restore()
    {
        if (_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(_saved, 2);
        ::close(_saved);
        _saved = -1;
    }

    QTemporaryFile _file;
    int _saved = -1;
};

#endif
