/*
 * Builds a small picker dialog: a label, a list of entries with icons, and a row of Help, OK and
 * Cancel buttons. The caller fills it through addElement(); whenever the current entry changes,
 * the list's signal feeds setSelectedItem(), which keeps a copy of the entry's text. OK and Cancel
 * only set the result and close, so the kept text is the same after either one.
 */
#include "qzstringselection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

QZStringSelection::QZStringSelection(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("QZStringSelection"));
    setModal(modal);
    resize(352, 455);
    setWindowTitle(tr("StringSelection"));
    setSizeGripEnabled(true);

    QZStringSelectionLayout = new QVBoxLayout(this);
    QZStringSelectionLayout->setObjectName(QStringLiteral("QZStringSelectionLayout"));
    QZStringSelectionLayout->setContentsMargins(11, 11, 11, 11);
    QZStringSelectionLayout->setSpacing(6);

    // Created without a parent: addLayout() below hands it to the outer layout. The widgets get
    // the dialog as parent and are destroyed with it.
    Layout2 = new QVBoxLayout;
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Layout2->setContentsMargins(6, 6, 6, 6);
    Layout2->setSpacing(6);
    ListLabel = new QLabel(tr("Select Item"), this);
    ListLabel->setObjectName(QStringLiteral("ListLabel"));
    Layout2->addWidget(ListLabel);
    // Text to the right of the icons, entries top to bottom, fixed in place.
    ListView = new QListWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->viewport()->setCursor(Qt::PointingHandCursor);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setViewMode(QListView::ListMode);
    ListView->setFlow(QListView::TopToBottom);
    ListView->setSpacing(6);
    ListView->setMovement(QListView::Static);
    ListView->setDragEnabled(false);
    Layout2->addWidget(ListView);
    QZStringSelectionLayout->addLayout(Layout2);

    Layout1 = new QHBoxLayout;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setContentsMargins(6, 6, 6, 6);
    Layout1->setSpacing(6);
    buttonHelp = new QPushButton(tr("&Help"), this);
    buttonHelp->setObjectName(QStringLiteral("buttonHelp"));
    // Must follow the text: a label with an ampersand assigns a shortcut of its own, here Alt+H,
    // which this call replaces.
    buttonHelp->setShortcut(QKeySequence(tr("F1")));
    buttonHelp->setAutoDefault(true);
    Layout1->addWidget(buttonHelp);
    Layout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(tr("&OK"), this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    Layout1->addWidget(buttonOk);
    buttonCancel = new QPushButton(tr("&Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    Layout1->addWidget(buttonCancel);
    QZStringSelectionLayout->addLayout(Layout1);

    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { setSelectedItem(current); });
}

void QZStringSelection::setSelectedItem(QListWidgetItem* item)
{
    // Null arrives when the list loses its current entry, for example on being cleared; the last
    // text is then kept. A direct call changes the kept text but not the row marked in the list.
    if (item)
        _selected = item->text();
}

void QZStringSelection::addElement(const QString& text, const QPixmap& pixmap)
{
    // Passing the list as parent appends the entry and makes the list its owner. A null pixmap
    // gives an entry with text alone.
    new QListWidgetItem(QIcon(pixmap), text, ListView);
}
