#include "objectfiles.h"

#include "modalanswer.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstproject.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace ObjectFiles {

const QStringList kFixedFolders{
    "Scripts [*.zut;*.zsy;*.zod;*.zoc;*.zdl;*.zsb;*.zsv]",
    "Sources [*.h;*.hxx;*.c;*.cpp;*.cxx;*.cc;*.java;*.ada;*.adb;*.ads;*.zsv;*.mat;*.mdl;*.rc;*]",
    "Dependencies []",
};

QByteArray fixture(const QString& name, const QString& projectDir, const QString& installDir)
{
    QFile f(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    bytes.replace("@PROJECT_DIR@", projectDir.toUtf8());
    bytes.replace("@INSTALL_DIR@", installDir.toUtf8());
    // The stamps of the fixtures are local times of that day, written with their offset.
    bytes.replace("@OFFSET@", offsetText(QDateTime(QDate(2024, 3, 1), QTime(12, 0))).toUtf8());
    return bytes;
}

QString offsetText(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(QLatin1Char(offset < 0 ? '-' : '+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

void outlineOf(const QZStData* parent, int depth, QStringList& out)
{
    for (const QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (auto* folder = qobject_cast<const QZStFolder*>(c))
            line += QStringLiteral("%1 [%2]").arg(folder->name(), folder->filters());
        else if (auto* file = qobject_cast<const QZStFile*>(c))
            line += file->fileKey();
        else
            line += c->name();
        out << line;
        outlineOf(c, depth + 1, out);
    }
}

} // namespace

QStringList outline(const QZStData* top)
{
    QStringList out;
    outlineOf(top, 0, out);
    return out;
}

QStringList menuEntries(const QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        QString text = a->text();
        if (!a->isEnabled())
            text += QStringLiteral("(off)");
        if (a->isChecked())
            text += QStringLiteral("(on)");
        out << text;
    }
    return out;
}

QAction* menuEntry(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

QZStFolder* addFolder(const QString& name, const QString& filters, QZStData* parent)
{
    auto* f = new QZStFolder(name, parent, parent->last());
    f->setFilters(filters);
    parent->addChild(f, f->previousSibling());
    return f;
}

} // namespace ObjectFiles

AnalysisRunning::AnalysisRunning() : QZStFolder(QString(), nullptr, nullptr)
{
    _fileAnalyse = &_analysis;
}

AnalysisRunning::~AnalysisRunning()
{
    _fileAnalyse = nullptr;
}

ObjectViewTest::ObjectViewTest() = default;

ObjectViewTest::~ObjectViewTest() = default;

void ObjectViewTest::startLibrary(bool configurations)
{
    _configurations = configurations;
    _host.rootDirectory = QStringLiteral(GRAVIK_INSTALLATION_DIR);
    _host.captionText = QStringLiteral("Studio");
    QZStData::initialize(&_host, nullptr);
    if (configurations && !QZStConfiguration::initialize(&_host, nullptr))
        qFatal("the settings description was not read");
}

void ObjectViewTest::stopLibrary()
{
    if (_configurations)
        QZStConfiguration::terminate(&_host, nullptr);
    QZStData::initialize(nullptr, nullptr);
}

void ObjectViewTest::newProject(const QString& fileName, const QString& subdir)
{
    QZStProject::setModeBatch(false);
    _dir = std::make_unique<QTemporaryDir>();
    _projectDir = QDir(_dir->path()).canonicalPath();
    if (!subdir.isEmpty()) {
        _projectDir += QLatin1Char('/') + subdir;
        QDir().mkpath(_projectDir);
    }
    _project = std::make_unique<QZStProject>();
    _project->create(path(fileName));
    QZStData::_lastErrorString.clear();
    QZStData::clearMessage(QZStData::SecondConsole);
}

void ObjectViewTest::dropProject()
{
    ModalAnswer::closeAllModal();
    _project.reset();
    QZStData::undoManager()->clear();
    QZStProject::setModeBatch(false);
}

QString ObjectViewTest::touch(const QString& relative)
{
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::Append))
        f.close();
    return p;
}
