#include "qzstnodefileref.h"

#include "qzstfile.h"
#include "qzstprjmacroanalyse.h"
#include "qzstproject.h"

#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

QZStNodeFileRef::QZStNodeFileRef(QZStFile* file, const QPixmap& icon, QZStData* parent, QZStData* after)
    : QZStNode(file ? file->name() : QString(), icon, parent, after)
{
    if (file) {
        _fileKey = file->fileKey();
        _previousKey = _fileKey.value();
    }
}

QZStNodeFileRef::QZStNodeFileRef(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNode(element.firstChildElement(), version, parent, after)
{
    init(element, version);
}

void QZStNodeFileRef::init(const QDomElement& element, int version)
{
    Q_UNUSED(version);
    if (!CHECK_TAG(element, "file_ref"))
        return;
    const QDomElement key = element.firstChildElement(QStringLiteral("fileKey"));
    if (CHECK_TAG(key, "fileKey"))
        _fileKey = xmlValueToString(key.text());
    _previousKey = _fileKey.value();
}

void QZStNodeFileRef::setFileKey(const QString& key)
{
    _fileKey = _previousKey;
    QZStFile* entry = file();
    changeFileKey(key);
    if (entry)
        entry->referenceFileKeyChanged(this);
}

void QZStNodeFileRef::changeFileKey(const QString& key)
{
    _fileKey = key;
    _previousKey = key;
    const QString name = QFileInfo(key).fileName();
    if (name.isEmpty() || name == this->name())
        return;
    const bool renameable = isRenameable();
    setRenameable(true);
    setName(name);
    setRenameable(renameable);
}

void QZStNodeFileRef::referencedFileKeyChanged(QZStFile* file)
{
    if (file)
        changeFileKey(file->fileKey());
}

void QZStNodeFileRef::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<file_ref>\n";
    QZStNode::write(stream, indent + 1);
    toStream(stream, "fileKey", stringToXMLValue(_fileKey.value()), indent + 1);
    indentXML(stream, indent);
    stream << "</file_ref>\n";
}

QString QZStNodeFileRef::absolutePath()
{
    QZStPrjMacroAnalyse macros(this);
    return determineAbsolutePathFile(macros.analyse(_fileKey.value(), QString(), nullptr));
}

QZStFile* QZStNodeFileRef::file()
{
    QZStProject* p = project();
    return p ? p->file(absolutePath()) : nullptr;
}

void QZStNodeFileRef::changeKeyToAbsoluteFilePath()
{
    _fileKey = absolutePath();
}

void QZStNodeFileRef::changeKeyToRelativeFilePath()
{
    _fileKey = determineRelativePathFile(absolutePath());
}

bool QZStNodeFileRef::isNodeExecutable()
{
    return false;
}

QMenu* QZStNodeFileRef::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeFileRef::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeFileRef::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStNodeFileRef::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStNodeFileRef::localActionMenuItems(QMenu*) {}

QStringList QZStNodeFileRef::vcsItems()
{
    return QStringList{absolutePath()};
}

void QZStNodeFileRef::doubleClickAction() {}
