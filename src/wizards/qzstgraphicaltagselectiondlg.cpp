/*
 * Wraps the graph and its list in a modal dialog and runs the options dialog on top of it. The
 * choice lives in the selector, and the graph's settings live in its view; this class stores only
 * the language and the mode, which it hands on when the options are opened. Options can be asked
 * for by the button or by a signal from the view, and both lead to the same slot.
 */
#include "qzstgraphicaltagselectiondlg.h"

#include "qzstdata.h"
#include "qzstgraphicaltagoptionsdlg.h"
#include "qzstgraphicaltagselector.h"
#include "qzstgraphicaltagview.h"
#include "studiointerface.h"
#include "qzwizardsupport.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFrame* sunkenLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

} // namespace

QZStGraphicalTagSelectionDlg::QZStGraphicalTagSelectionDlg(int language, ComponentSelectionMode mode,
                                                           QWidget* parent, const char* name)
    : QDialog(parent), _language(language), _mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    resize(800, 600);
    setWindowTitle(tr("Testability Metrics Graph") + QStringLiteral(" [") +
                   (mode == UnitSelection ? tr("Unit Selection") : tr("File Selection")) + QStringLiteral("]"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(host->windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* options = new QPushButton(tr("Options..."), this);
    options->setObjectName(QStringLiteral("options"));
    // The second string is a note for translators and is not displayed. Both place markers are
    // filled in one arg() call, and %2 repeats the button's own text so that label and button
    // agree in every translation.
    auto* label = new QLabel(
        tr("Select the %1 that you want to test.\nYou can configure the graph by clicking on the \"%2\" button.",
           "%1 represents the nature of the items (files or units), %2 is the text shown on the button named "
           "\"Options...\"")
            .arg(mode == UnitSelection ? tr("units") : tr("files"), options->text()),
        this);
    label->setWordWrap(true);
    label->setMaximumHeight(50);
    layout->addWidget(label);
    QFrame* line = sunkenLine(this);
    line->setFixedHeight(12);
    layout->addWidget(line);
    layout->addSpacing(10);
    // The selector is a child of this dialog and is destroyed with it, so its list has to be read
    // while the dialog still exists.
    selector = new QZStGraphicalTagSelector(mode, this);
    // With the only stretch factor in the layout, the selector takes the extra height when the
    // dialog grows.
    layout->addWidget(selector, 1);
    layout->addSpacing(10);
    layout->addWidget(sunkenLine(this));
    layout->addSpacing(10);

    const QZWizardSupport::DialogButtons buttons =
        QZWizardSupport::dialogButtons(this, tr("OK"), tr("Cancel"), tr("Help"), 10, {options});
    layout->addLayout(buttons.row);

    connect(options, &QPushButton::clicked, this, &QZStGraphicalTagSelectionDlg::openOptions);
    connect(buttons.help, &QPushButton::clicked, this, &QZStGraphicalTagSelectionDlg::help);
    connect(selector->view, &QZStGraphicalTagView::optionsCalled, this, &QZStGraphicalTagSelectionDlg::openOptions);
}

void QZStGraphicalTagSelectionDlg::accept()
{
    QDialog::accept();
}

// Ticks made so far are not undone in the list; the caller has to tell a cancel by the dialog's
// result.
void QZStGraphicalTagSelectionDlg::reject()
{
    QDialog::reject();
}

void QZStGraphicalTagSelectionDlg::openOptions()
{
    QZStGraphicalTagView* view = selector->view;
    // The options start from the view's current settings and work on their own copies, so leaving
    // by cancel changes nothing in the graph.
    QZStGraphicalTagOptionsDlg options(view->horizontalMetric, view->verticalMetric, view->horizontalStep,
                                       view->verticalStep, view->displayUnitNames, _language, _mode, this);
    if (options.exec() != QDialog::Accepted)
        return;
    // The rows checked in the list are passed to the view before the plot is updated, because a
    // box cleared in the list is not reported to the graph by itself.
    selector->updateCheckBoxState();
    view->updatePlot(options.horizontalMetric, options.verticalMetric, options.horizontalStep, options.verticalStep,
                     options.displayUnitNames);
}

void QZStGraphicalTagSelectionDlg::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#graph-metrics"), 3, 1);
}
