// Import of foreign build files: a makefile, an IDE 6.0 project (.dsp) or an IDE .NET project
// (.vcproj) is converted by one of the installation's import scripts into a project file, which
// becomes a sub-project.

#include "qzstproject.h"

#include "qzfilestamp.h"
#include "qzmessagebox.h"
#include "qzprocess.h"
#include "qzstconfiguration.h"
#include "qzstoutputwidget.h"
#include "qzstsubproject.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "qzwaitdialog.h"
#include "studiointerface.h"

#include <QDir>
#include <QMainWindow>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QTextStream>

#include <sys/stat.h>

namespace {

// Gives an empty string when no host is set, so the message boxes and the wait dialog can be built
// without checking for one.
QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

// Shared by the failures of importFile(), so that each passes the same parent, caption and
// batch-mode flag. It returns nothing: the caller must still leave the import itself.
void warn(const QString& text)
{
    QZMessageBox::warning(QZStData::mainWindow(), !QZStProject::modeBatch(), hostCaption(), text, QZMessageBox::Ok);
}

// The body of a Perl single-quoted literal that gives back exactly `value`.
QString safeStr(const QString& value)
{
    QString s = value;
    // Backslashes are doubled before quotes are escaped. In the other order the backslash put
    // before a quote would itself be doubled, and the quote would end the literal early. For
    // example a\b'c becomes a\\b\'c.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return s;
}

// Writes one Perl assignment per line. Only the value is escaped; `variable` goes out as it is and
// must be a valid Perl name. With IMPORTFILE and /src/it's.mk the line reads
// $IMPORTFILE='/src/it\'s.mk';
void assign(QTextStream& out, const char* variable, const QString& value)
{
    out << '$' << variable << "='" << safeStr(value) << "';\n";
}

// A setting as text; a list with its items joined by ",".
QString setting(const QZStConfiguration* c, const char* name)
{
    const QVariant v = c->property(QString::fromLatin1(name));
    // Lists are tested for first because QVariant::toString() does not join the items of a list.
    // The items a and b give "a,b"; a property with no value gives an empty string.
    if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The environment file goes with every end of the import.
class RemoveOnExit
{
public:
    explicit RemoveOnExit(const QString& path) : _path(path) {}
    ~RemoveOnExit() { QFile::remove(_path); }
    // Not copyable: a copy going out of scope would remove the file while the import still needs
    // it.
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;

private:
    QString _path;
};

// Every project file of the tree that holds `project`.
QStringList treeProjectFiles(QZStProject* project)
{
    QZStProject* root = project->rootProject();
    // Without a root project above it, the project given stands as the root, so the result holds
    // at least one path.
    if (!root)
        root = project;
    QStringList files{QFileInfo(root->path()).absoluteFilePath()};
    for (QZStData* d : root->childrenOfClass("QZStSubProject", true))
        files << QFileInfo(static_cast<QZStSubProject*>(d)->path()).absoluteFilePath();
    return files;
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    // Canonical paths see through symbolic links, but Qt returns an empty one for a missing file,
    // so two missing files would compare equal. Unless both exist, the cleaned absolute paths are
    // compared instead: /a/b/../x.gvp then matches /a/x.gvp.
    if (ia.exists() && ib.exists())
        return ia.canonicalFilePath() == ib.canonicalFilePath();
    return QDir::cleanPath(ia.absoluteFilePath()) == QDir::cleanPath(ib.absoluteFilePath());
}

} // namespace

void QZStProject::importProject()
{
    if (!studioIFace())
        return;
    const QStringList filters = {
        tr("IDE .NET Project", "Extended Filter Text") + QStringLiteral(" (*.vcproj)"),
        tr("IDE 6.0", "Extended Filter Text") + QStringLiteral(" (*.dsp)"),
        tr("Unix Makefile", "Extended Filter Text") + QStringLiteral(" (Makefile)"),
        tr("Other Files", "Extended Filter Text") + QStringLiteral(" (*)"),
    };
    const QString file = QFileDialog::getOpenFileName(mainWindow(), tr("Import a Project File", "File Dialog Text"),
                                                      QDir::currentPath(), filters.join(QStringLiteral(";;")));
    // A cancelled file dialog returns an empty name, which ends the import without a message.
    if (!file.isEmpty())
        importFile(file);
}

void QZStProject::importFile(const QString& file)
{
    StudioInterface* host = studioIFace();
    if (!host)
        return;
    const QFileInfo info(file);
    const QString dir = info.absolutePath();
    const QString sep = QDir::separator();
    const QString fileName = info.fileName();
    // The name is split at its first dot: "demo.dsp" gives "demo" and "dsp", while "Makefile" has
    // no dot and gives an empty extension. For /src/demo.dsp the project file looked for after the
    // script ran is /src/demo.gvp.
    const int dot = fileName.indexOf(QLatin1Char('.'));
    const QString baseName = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);
    QString expected = dir + sep + baseName + QStringLiteral(".gvp");

    QStringList command = perlCommand();
    const QString environment = dir + sep + QStringLiteral("environment_import.pl");
    QFile env(environment);
    // The environment file is written beside the imported file, so that directory must be
    // writable. Truncating drops whatever an earlier file of that name held.
    if (!env.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        warn(tr("%1\n\nUnable to open this file", "Message Box, %1 is the name of the file").arg(environment));
        return;
    }
    // Declared once the file is open, so a file that could not be opened is left alone. It must
    // live until the function ends, because the script reads the file while the process runs.
    const RemoveOnExit removeEnvironment(environment);
    QTextStream out(&env);
    // QTextStream writes UTF-8 by default in Qt 6; this selects the system's locale encoding for
    // the paths and settings instead.
    out.setEncoding(QStringConverter::System);
    out << "$OSNAME='unix';\n";
    out << "$PATH_SEPARATOR='/';\n";
    assign(out, "KORVEXHOME", installDir());
    assign(out, "BINDIR", binaryDir());
    assign(out, "SCRIPTDIR", scriptsDir() + sep);
    assign(out, "IMPORTFILE", file);

    QString script;
    // The kind of file is chosen by a case-sensitive extension, except that "makefile" may appear
    // anywhere in the base name in any case: "GNUmakefile" and "Makefile.linux" match, and so does
    // "rules.mk".
    if (extension == QLatin1String("dsp")) {
        script = QStringLiteral("ImportIDE6Project.pl");
    } else if (extension == QLatin1String("vcproj")) {
        script = QStringLiteral("ImportIDENETProject.pl");
    } else if (baseName.contains(QLatin1String("makefile"), Qt::CaseInsensitive) || extension == QLatin1String("mk")) {
        script = QStringLiteral("ImportMakefile.pl");
        // The makefile branch takes its build settings from the current configuration; without one
        // the import ends silently.
        QZStConfiguration* c = currentConfiguration();
        if (!c)
            return;
        const QString name = QInputDialog::getText(nullptr, tr("Enter the name of the project", "Input Dialog Title"),
                                                   tr("The name is used to set the name of the project file",
                                                      "Input Dialog Text"),
                                                   QLineEdit::Normal, QString());
        // Cancelling the input dialog and accepting an empty name look the same here, and both end
        // the import.
        if (name.isEmpty())
            return;
        // The project file stays in the makefile's directory.
        if (name.contains(QLatin1Char('/')) || name.contains(sep) || name == QLatin1String(".")
            || name == QLatin1String("..")) {
            warn(tr("%1\n\nThe name of the project cannot hold a directory separator, nor be \".\" or \"..\".",
                    "Message Box Warning Text, %1 is the project name")
                     .arg(name));
            return;
        }
        // The name entered replaces the one derived from the file: /src/Makefile with the name
        // "demo" now expects /src/demo.gvp. PROJECTNAME below must carry the same name, since this
        // path decides whether the import succeeded.
        expected = dir + sep + name + QStringLiteral(".gvp");

        const QString targetPath = setting(c, "targetPath");
        QString tspDir;
        // The installed packages are asked first; when there is no list, or it lacks the package,
        // the directory comes from a search with the target path appended.
        QZStTargetPackageList* installed = QZStTargetPackageList::installTargetPackages();
        if (QZStTargetPackage* tsp = installed ? installed->targetPackage(targetPath) : nullptr)
            tspDir = tsp->fullPath;
        else
            tspDir = QZStTargetPackageList::search(targetPath) + sep + targetPath;
        QString ini = setting(c, "iniFileName");
        if (ini.isEmpty())
            ini = QStringLiteral("tp.ini");
        assign(out, "PROJECTNAME", name);
        assign(out, "TSPNAME", setting(c, "targetName"));
        assign(out, "TARGETPATH", targetPath);
        assign(out, "TARGETDIR", tspDir);
        assign(out, "LP_TARGETDIR", tspDir);
        assign(out, "INIFILE", ini);
        assign(out, "OBJEXT", setting(c, "objectExt"));
        assign(out, "EXEEXT", setting(c, "binaryExt"));
        assign(out, "SRCEXT", setting(c, "sourceExt"));
        assign(out, "CPPFLAGS", setting(c, "cppFlags"));
        assign(out, "CFLAGS", setting(c, "cflags"));
        assign(out, "TCFLAGS", setting(c, "tcflags"));
        assign(out, "LDFLAGS", setting(c, "ldflags"));
        assign(out, "LIBRARIES", setting(c, "additionnalObjects"));
        assign(out, "TSP_LANGUAGE", setting(c, "sourceLanguage").toUpper());
        assign(out, "INTDIR", setting(c, "intdir"));
        assign(out, "OUTDIR", setting(c, "outdir"));
        assign(out, "INCLUDE_DIR_LIST", setting(c, "ge_incdir"));
        assign(out, "LIBRARY_DIR_LIST", setting(c, "ge_libdir"));
        assign(out, "JAVA_BOOTCLASSPATH", setting(c, "javaBootClasspath"));
        // Written without assign() because the text is one of two fixed words. Perl treats the
        // non-empty string 'false' as true, so a script has to compare the text.
        out << "$J2ME_RESTRICTION='"
            << (c->property(QStringLiteral("j2meRestriction")).toBool() ? "true" : "false") << "';\n";
    } else {
        warn(tr("%1\n\nUnable to import this kind of file.", "Message Box Warning Text, %1 is the file name").arg(file));
        return;
    }
    // A Perl file loaded with require must end in a true value, which this last statement
    // provides.
    out << "\n1;\n";
    out.flush();
    // The stream's flush hands the text to the file object and the file's flush hands it to the
    // system, so a write error shows up here, before the script could read an incomplete file.
    const bool written = out.status() == QTextStream::Ok && env.flush();
    env.close();
    if (!written) {
        warn(tr("%1\n\nUnable to open this file", "Message Box, %1 is the name of the file").arg(environment));
        return;
    }

    // A project of this tree is never written over by an import; another file only when the
    // user agrees.
    for (const QString& p : treeProjectFiles(this)) {
        if (sameFile(p, expected)) {
            warn(tr("%1\n\nThis project is open: an import cannot replace it.",
                    "Message Box Warning Text, %1 is the project file")
                     .arg(expected));
            return;
        }
    }
    if (QFileInfo::exists(expected)) {
        const int answer = QZMessageBox::question(
            mainWindow(), !_modeBatch, hostCaption(),
            tr("%1\n\nThe project file already exists.\nDo you want to replace it?",
               "Message Box Question Text, %1 is the project file")
                .arg(expected),
            QZMessageBox::Yes, QZMessageBox::No | QZMessageBox::Default | QZMessageBox::Escape);
        // The mask keeps the button bits alone, so flags such as Default or Escape cannot disturb
        // the comparison. Any answer but Yes leaves the existing file as it is.
        if ((answer & QZMessageBox::ButtonMask) != QZMessageBox::Yes)
            return;
    }
    // Taken before the script starts, also when no file exists yet; a later stamp could already
    // include the script's own write and hide it.
    const QZFileStamp before = QZFileStamp::of(expected);

    // The script gets a single argument, the environment file, through which the variables above
    // reach it.
    command << scriptsDir() + sep + script << environment;
    QZWaitDialog wait(tr("Please wait during analysis...", "Wait Dialog Label"), hostCaption(), false, false,
                      mainWindow(), "import-wait-dlg", true);
    const QPixmap icon = host->windowIcon();
    if (!icon.isNull())
        wait.setWindowIcon(QIcon(icon));
    wait.show();

    QZProcess process(this, "import-process");
    // Both output streams go to the same slot, so errors appear in the console among the normal
    // output.
    connect(&process, &QZProcess::stdoutReceived, this, &QZStProject::importCharReceived);
    connect(&process, &QZProcess::stderrReceived, this, &QZStProject::importCharReceived);
    // The starting values mean failure, so the success test below cannot pass unless start() fills
    // in both.
    bool normalExit = false;
    int status = -1;
    const bool started = process.start(command, QDir(dir), normalExit, status);
    // Hidden before the result is looked at, so the wait dialog does not stay up beside a warning
    // or while the sub-project is added.
    wait.hide();
    if (!started) {
        warn(tr("%1\n\nUnable to start the command to Import the file", "Message Box Warning Text, %1 is the file name")
                 .arg(file));
        return;
    }
    // Only a file the script wrote, and only after it succeeded, is its result.
    if (normalExit && status == 0 && QZFileStamp::of(expected).writtenSince(before)) {
        addSubProject(expected);
        return;
    }
    // Reached after an abnormal exit, a non-zero status, or a clean run that left the expected
    // file unwritten.
    warn(tr("%1\n\nGenerated project not found. Import process failed.",
            "Message Box Warning Text, %1 is the subproject name")
             .arg(expected));
}

void QZStProject::importCharReceived(const QString& line)
{
    StudioInterface* host = studioIFace();
    QZStOutputWidget* console = host ? host->secondConsole() : nullptr;
    if (!console)
        return;
    host->raiseWidget(console);
    QStringList lines = line.split(QLatin1Char('\n'));
    // A closing line break leaves an empty last piece, which would show as a blank line: "a\nb\n"
    // gives "a" and "b". Blank lines inside the text stay, so "a\n\n" gives "a" and one empty
    // line.
    if (line.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (const QString& l : std::as_const(lines))
        console->append(l);
}
