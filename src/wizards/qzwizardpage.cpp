#include "qzwizardpage.h"

#include "qzstdata.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QZWizardPage::QZWizardPage(const QString& description, QWidget* parent, const char* name) : QWizardPage(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QZStData::pixmap(QStringLiteral("wizard_xpm")));
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(logo);

    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);
    _description = new QLabel(description, this);
    _description->setWordWrap(true);
    column->addWidget(_description);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    _layout = new QVBoxLayout;
    column->addLayout(_layout, 1);
}
