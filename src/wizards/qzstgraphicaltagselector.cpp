/*
 * Puts the graph and the list of chosen items side by side and links them: ticks flow to the list
 * by signal, while the list's check states go back only when updateCheckBoxState() is called.
 */
#include "qzstgraphicaltagselector.h"

#include "qzstgraphicaltagcontainer.h"
#include "qzstgraphicaltagview.h"

QZStGraphicalTagSelector::QZStGraphicalTagSelector(ComponentSelectionMode mode, QWidget* parent, const char* name)
    : QSplitter(Qt::Horizontal, parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    view = new QZStGraphicalTagView(mode, this);
    container = new QZStGraphicalTagContainer(mode, this);
    addWidget(view);
    addWidget(container);
    // The graph takes most of the width.
    setStretchFactor(0, 3);
    setStretchFactor(1, 1);
    // The text form names the two-argument overloads and can reach the container's protected slot.
    connect(view, SIGNAL(toggled(bool,QZStGraphicalTagItem*)), container, SLOT(update(bool,QZStGraphicalTagItem*)));
}

void QZStGraphicalTagSelector::updateCheckBoxState()
{
    if (!view || !container)
        return;
    QList<QZStTestedTag*> tags;
    container->getItems(tags, true);
    view->setChecked(tags, true);
}
