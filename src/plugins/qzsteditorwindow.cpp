#include "qzsteditorwindow.h"

QZStEditorWindow::QZStEditorWindow(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setFocusPolicy(Qt::StrongFocus);
}

QZStEditorWindow::~QZStEditorWindow() = default;

void QZStEditorWindow::setFile(const QString& file)
{
    _file = file;
    emit fileChanged();
}
