/*
 * Asks for a search text and options and announces the search by signal, leaving the searching
 * itself to whoever is connected. The combo box doubles as the history: it is filled from the
 * settings on construction, grows in nextSearch() and is written back in accept(), which the Close
 * button triggers. regExp() turns the text and check boxes into one expression, and setRegExp()
 * goes the other way to preset them.
 */
#include "qzviewerfinddialog.h"

#include "qzfileutil.h"
#include "qzstdata.h"
#include "studiointerface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
const char* const historyKey = "/QZViewerFindDialog/stringtofind";
}

QZViewerFindDialog::QZViewerFindDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Find"));
    // Without a host the dialog keeps its default icon.
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(QIcon(host->windowIcon()));

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 10, 10, 10);
    top->setSpacing(5);

    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    auto* label = new QLabel(tr("Find:"), this);
    label->setFixedSize(label->sizeHint());
    row->addWidget(label);
    comboFind = new QComboBox(this);
    comboFind->setObjectName(QStringLiteral("qvfd-cb-find-txt"));
    comboFind->setEditable(true);
    comboFind->setInsertPolicy(QComboBox::InsertAtTop);
    comboFind->setDuplicatesEnabled(false);
    // Measured while the box is still empty, so long remembered texts don't raise the minimum
    // width.
    comboFind->setMinimumWidth(comboFind->sizeHint().width() * 2);
    comboFind->addItems(getFindList());
    label->setBuddy(comboFind);
    row->addWidget(comboFind);
    top->addLayout(row);

    auto* options = new QGroupBox(tr("Search Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    checkCase = new QCheckBox(tr("&Case Sensitive"), options);
    checkRegExp = new QCheckBox(tr("&Use Regular Expression"), options);
    checkWord = new QCheckBox(tr("&Word Only"), options);
    checkBackward = new QCheckBox(tr("&Search backward"), options);
    for (QCheckBox* box : {checkCase, checkRegExp, checkWord, checkBackward})
        optionsLayout->addWidget(box);
    // Hidden, yet nextSearch() still passes on the state of both; they stay unchecked unless code
    // sets them.
    checkWord->hide();
    checkBackward->hide();
    top->addWidget(options);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch();
    buttonNext = new QPushButton(tr("Next"), this);
    buttonNext->setDefault(true);
    buttonClose = new QPushButton(tr("Close"), this);
    buttons->addWidget(buttonNext);
    buttons->addWidget(buttonClose);
    top->addLayout(buttons);

    connect(buttonNext, &QPushButton::clicked, this, &QZViewerFindDialog::nextSearch);
    connect(buttonClose, &QPushButton::clicked, this, &QZViewerFindDialog::accept);
}

QZViewerFindDialog::~QZViewerFindDialog() = default;

QStringList QZViewerFindDialog::getFindList()
{
    // A missing key gives an empty list, so the first use starts without history.
    return QSettings().value(QLatin1String(historyKey)).toStringList();
}

void QZViewerFindDialog::setFindList(const QStringList& list)
{
    QSettings().setValue(QLatin1String(historyKey), list);
}

QString QZViewerFindDialog::findText() const
{
    return comboFind->currentText();
}

bool QZViewerFindDialog::isWildcard() const
{
    // With the box unticked the text is a wildcard pattern, not literal text.
    return !checkRegExp->isChecked();
}

QRegularExpression QZViewerFindDialog::regExp() const
{
    const Qt::CaseSensitivity cs = checkCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (isWildcard())
        return QZFileUtil::wildcardToRegularExpression(findText(), cs);
    // A pattern with a syntax error still yields an object; its isValid() then returns false.
    return QRegularExpression(findText(), cs == Qt::CaseSensitive ? QRegularExpression::NoPatternOption
                                                                   : QRegularExpression::CaseInsensitiveOption);
}

void QZViewerFindDialog::setRegExp(const QRegularExpression& re)
{
    // The pattern is already in regular expression syntax, hence no wildcard. An expression made
    // from a wildcard text thus comes back in its converted form, with the regular expression box
    // ticked.
    setRegExp(re.pattern(), !(re.patternOptions() & QRegularExpression::CaseInsensitiveOption), false);
}

void QZViewerFindDialog::setRegExp(const QString& pattern, bool caseSensitive, bool wildcard)
{
    // Changes the edit field only; the history gets no new entry.
    comboFind->setCurrentText(pattern);
    checkCase->setChecked(caseSensitive);
    checkRegExp->setChecked(!wildcard);
}

void QZViewerFindDialog::nextSearch()
{
    // Expression and text are both read before the history changes, so they describe the same
    // input.
    const QRegularExpression re = regExp();
    const QString text = findText();
    // An empty text is not remembered, nor is one that begins an existing entry, ignoring case:
    // with "Widget" in the list, "wid" is not added.
    if (!text.isEmpty() && comboFind->findText(text, Qt::MatchStartsWith) < 0)
        comboFind->insertItem(0, text);
    // Both forms go out for one click, so a receiver should connect to just one of them. The
    // second carries the raw text and doesn't tell whether it is a regular expression.
    emit search(re);
    emit search(text, checkCase->isChecked(), checkWord->isChecked(), checkBackward->isChecked());
}

// Stores the entries in the box's order, newest first. Escape leads to reject() instead and leaves
// the stored history as it was.
void QZViewerFindDialog::accept()
{
    QStringList entries;
    for (int i = 0; i < comboFind->count(); ++i)
        entries << comboFind->itemText(i);
    setFindList(entries);
    QDialog::accept();
}
