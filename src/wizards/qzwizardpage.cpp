/*
 * Builds the common head of a wizard page from top to bottom in one vertical layout, which
 * subclasses and wizards then extend. Everything is appended, so the order of the calls is the
 * order on screen.
 */
#include "qzwizardpage.h"

#include "qzpixmapcenter.h"
#include "qzpixmaps.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The label or, without a description, a stretch takes the spare width and keeps the logo at the
// right edge.
QZWizardPage::QZWizardPage(const QString& description, QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Must exist before addLine(), which appends to it.
    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    mainLayout->addLayout(head, 0);
    if (!description.isEmpty()) {
        descLabel = new QLabel(description, this);
        descLabel->setObjectName(QStringLiteral("desc"));
        descLabel->setWordWrap(true);
        descLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        head->addWidget(descLabel, 1);
    } else {
        head->addStretch(1);
    }
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("pixmap"));
    logo->setPixmap(GETPIX("logo_90x90.xpm", logo_90x90_xpm));
    logo->setFixedWidth(150);
    head->addWidget(logo);
    addLine();
    mainLayout->addSpacing(5);
}

void QZWizardPage::addLine()
{
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(12);
    mainLayout->addWidget(line);
}

// The label is created only in the constructor, so a page built with an empty description cannot
// gain one here.
void QZWizardPage::setDesc(const QString& description)
{
    if (descLabel)
        descLabel->setText(description);
}
