#ifndef QZSTNODELIBRARY_H
#define QZSTNODELIBRARY_H

#include "gravik_export.h"
#include "qzstnodecontainer.h"

// A library built from the sources, external commands and links below it with "Library.pl".
// Applications and other libraries refer to it through links.
class GRAVIK_EXPORT QZStNodeLibrary : public QZStNodeContainer
{
    Q_OBJECT
public:
    QZStNodeLibrary(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <library> element, which wraps the <group> element.
    QZStNodeLibrary(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeLibrary(QZRes* resource, QZStData* parent, QZStData* after);

    bool init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    // The shared result lists, then "$TESTPROGRAM" (relative) and "$TESTPROGRAM_ABS" (absolute
    // against the node's directory); no test-program lines without a configuration.
    void generateEnv(QTextStream& stream) override;
    unsigned int settingsMask() const override;
    bool mustRebuilt() override;
    QStringList fileFilters() override;
    // The library file, macros expanded, as the configuration names it.
    QString libraryPath();

    QMenu* addChildPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;

protected:
    void buildFirstChild() override;

private slots:
    void processingScriptTerminated();

private:
    void initGlobal();
};

#endif
