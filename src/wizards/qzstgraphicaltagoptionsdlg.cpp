/*
 * Builds the form for the graph's axes, grid steps and unit names, and turns its state back into
 * the public members. Each axis has an exclusive radio group whose button ids are positions in the
 * metric list, while the members hold metric numbers shifted by the selection mode. The
 * constructor converts one way and accept() the other, so both must use the same shift. The
 * members start with the caller's values and change only in accept().
 */
#include "qzstgraphicaltagoptionsdlg.h"

#include "qzstdata.h"
#include "studiointerface.h"
#include "qzwizardsupport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A step typed by the user: a whole decimal number of at least 1, else the previous step.
int stepFrom(const QString& text, int previous)
{
    // Empty text or a number too large for int clears ok. With a previous step of 10, "25" gives
    // 25, while "0", "-3" and "" all give 10.
    bool ok = false;
    const int step = text.toInt(&ok, 10);
    return ok && step >= 1 ? step : previous;
}

} // namespace

QZStGraphicalTagOptionsDlg::QZStGraphicalTagOptionsDlg(int hMetric, int vMetric, int hStep, int vStep,
                                                       bool names, int language, ComponentSelectionMode mode,
                                                       QWidget* parent, const char* name)
    : QDialog(parent),
      horizontalMetric(hMetric),
      verticalMetric(vMetric),
      horizontalStep(hStep),
      verticalStep(vStep),
      displayUnitNames(names),
      _mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    resize(640, 480);
    setWindowTitle(tr("Testability Metrics Graph Options"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(host->windowIcon());

    QStringList metrics;
    if (mode == FileSelection) {
        metrics << tr("Source Lines") << tr("Halstead Metric - Size -") << tr("Halstead Metric - Difficulty -")
                << tr("Total Statement") << tr("Sum of V(g)");
    } else {
        // The order of these names fixes the button ids and so the metric numbers; a new name
        // belongs at the end of its list, or the later ones shift.
        metrics << tr("Cyclomatic Complexity Number") << tr("Number of statements") << tr("Nested Level");
        // Only C++ (2) and Java (8) units offer the last two metrics, so for other languages the
        // ids end at 2.
        if (language == 2 || language == 8)
            metrics << tr("Calls to components") << tr("Utilization of variables");
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);

    auto* axes = new QGroupBox(tr("Axis Selection"), this);
    auto* axesLayout = new QHBoxLayout(axes);
    auto makeGroup = [&](const QString& title, int checkedMetric, QButtonGroup*& group) {
        auto* box = new QGroupBox(title, axes);
        box->setFlat(true);
        auto* column = new QVBoxLayout(box);
        group = new QButtonGroup(this);
        group->setExclusive(true);
        for (int i = 0; i < metrics.size(); ++i) {
            auto* radio = new QRadioButton(metrics[i], box);
            group->addButton(radio, i);
            column->addWidget(radio);
            // Metric numbers start at 1 for files and at 2 for units. In unit mode metric 4 gives
            // 4 - 1 - 1 = 2, "Nested Level"; in file mode metric 1 gives 0, "Source Lines". A
            // metric outside the list leaves the group without a checked button.
            if (i == checkedMetric - mode - 1)
                radio->setChecked(true);
        }
        column->addStretch();
        axesLayout->addWidget(box);
    };
    makeGroup(tr("Vertical Axis:"), vMetric, _verticalGroup);
    makeGroup(tr("Horizontal Axis:"), hMetric, _horizontalGroup);
    layout->addWidget(axes);

    auto makeStep = [&](const QString& title, int step) {
        layout->addSpacing(10);
        auto* box = new QGroupBox(title, this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(new QLabel(tr("Show Lines every:"), box));
        auto* edit = new QLineEdit(QString::number(step), box);
        // Without bounds the validator lets zero and negative numbers through; stepFrom turns them
        // down when the dialog is accepted.
        edit->setValidator(new QIntValidator(edit));
        row->addWidget(edit);
        layout->addWidget(box);
        return edit;
    };
    _horizontalStepEdit = makeStep(tr("Horizontal Axis"), hStep);
    _horizontalStepEdit->setObjectName(QStringLiteral("horizontalStep"));
    _verticalStepEdit = makeStep(tr("Vertical Axis"), vStep);
    _verticalStepEdit->setObjectName(QStringLiteral("verticalStep"));

    layout->addSpacing(10);
    _unitNames = new QCheckBox(tr("Display unit names"), this);
    _unitNames->setChecked(names);
    layout->addWidget(_unitNames);

    layout->addStretch();
    layout->addSpacing(10);
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(10);

    const QZWizardSupport::DialogButtons buttons =
        QZWizardSupport::dialogButtons(this, tr("OK"), tr("Cancel"), tr("Help"), 10, {}, true);
    layout->addLayout(buttons.row);
    connect(buttons.help, &QPushButton::clicked, this, &QZStGraphicalTagOptionsDlg::help);
}

// The members are set before the base call ends the dialog, so a caller returning from exec()
// finds them complete. The ids go back to metric numbers here: in unit mode id 2 becomes 1 + 1 + 2
// = 4.
void QZStGraphicalTagOptionsDlg::accept()
{
    // A group without a checked button keeps its metric.
    if (_horizontalGroup->checkedId() >= 0)
        horizontalMetric = _mode + 1 + _horizontalGroup->checkedId();
    if (_verticalGroup->checkedId() >= 0)
        verticalMetric = _mode + 1 + _verticalGroup->checkedId();
    horizontalStep = stepFrom(_horizontalStepEdit->text(), horizontalStep);
    verticalStep = stepFrom(_verticalStepEdit->text(), verticalStep);
    displayUnitNames = _unitNames->isChecked();
    QDialog::accept();
}

// The members are left alone, so after a cancel they still hold the values passed in.
void QZStGraphicalTagOptionsDlg::reject()
{
    QDialog::reject();
}

void QZStGraphicalTagOptionsDlg::help()
{
    // Without a studio host there is nothing to show the help page, and the click has no effect.
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#graph-metrics-options"), 3, 1);
}
