/*
 * Builds the dialog that asks for the name and the starting point of a new configuration, and
 * checks the answer before it closes. The constructor lays out one form for both types; the type
 * decides what the combo box lists and whether the connection fields are visible. updateName() is
 * the hub: it records the chosen package or source configuration and writes a suggested name, once
 * at the end of the constructor and again on each choice. accept() then lets the dialog close with
 * a name that is filled in and free in the project. The caller reads the result through the
 * getters.
 */
#include "qzstnewconfigurationdialog.h"

#include "qzmessagebox.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "qzsttargetpackagelist.h"
#include "studiointerface.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The title of the message boxes; empty when no studio interface is set.
QString hostCaption()
{
    StudioInterface* host = QZStData::studioIFace();
    return host ? host->caption() : QString();
}

} // namespace

// Both the initial text of the host field and the text updateName() compares with to tell whether
// the host was changed.
QString QZStNewConfigurationDialog::defaultHostName()
{
    return QStringLiteral("Local Host");
}

QString QZStNewConfigurationDialog::defaultAddress()
{
    return QStringLiteral("127.0.0.1");
}

QZStNewConfigurationDialog::QZStNewConfigurationDialog(QZStProject* project, Type type, const QString& name,
                                                       QWidget* parent, const char* widgetName)
    : QDialog(parent), _type(type), _project(project)
{
    if (widgetName)
        setObjectName(QString::fromLatin1(widgetName));
    setModal(true);
    setWindowTitle(tr("New Configuration", "Dialog Caption"));
    if (StudioInterface* host = QZStData::studioIFace())
        setWindowIcon(host->windowIcon());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    right->setSizeConstraint(QLayout::SetFixedSize);
    row->addLayout(left, 1);
    row->addSpacing(20);
    row->addLayout(right);
    outer->addLayout(row);
    outer->addWidget(new QLabel(QStringLiteral("<hr>"), this));
    auto* helpText = new QLabel(tr("To create a new configuration, first select a Target Support\n Package, then "
                                   "change the configuration name if needed as well as the options.",
                                   "Label"),
                                this);
    outer->addWidget(helpText);
    outer->addSpacing(5);

    auto* nameLabel = new QLabel(tr("&Name:", "Label"), this);
    _name = new QLineEdit(this);
    nameLabel->setBuddy(_name);
    left->addWidget(nameLabel);
    left->addWidget(_name);
    left->addSpacing(10);

    auto* comboLabel = new QLabel(type == TargetPackage
                                      ? tr("&Select a Target Support Package:", "Label, case TargetPackage")
                                      : tr("&Copy settings from test configuration:", "Label, case Configuration"),
                                  this);
    _combo = new QComboBox(this);
    comboLabel->setBuddy(_combo);
    left->addWidget(comboLabel);
    left->addWidget(_combo);
    // textActivated reports a user's choice but not changes made by code such as addItem() or
    // setCurrentIndex(), so the constructor has to call updateName() itself once the list is
    // filled.
    connect(_combo, &QComboBox::textActivated, this, &QZStNewConfigurationDialog::updateName);
    _information = new QLabel(this);
    left->addWidget(_information);
    left->addSpacing(10);

    // The agent's connection: asked for a new configuration only.
    auto* connection = new QWidget(this);
    auto* fields = new QVBoxLayout(connection);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("<hr>"), connection));
    auto* hostLabel = new QLabel(tr("&Hostname:", "Label"), connection);
    _host = new QLineEdit(defaultHostName(), connection);
    hostLabel->setBuddy(_host);
    auto* addressLabel = new QLabel(tr("&IP Address:", "Label"), connection);
    _address = new QLineEdit(defaultAddress(), connection);
    addressLabel->setBuddy(_address);
    auto* portLabel = new QLabel(tr("System Testing Agent TCP/IP &Port:", "Label"), connection);
    _port = new QSpinBox(connection);
    // The range has to come before the value: a new QSpinBox ends at 99, so 10000 set first would
    // be cut to 99 and then raised to 2000.
    _port->setRange(2000, 65535);
    _port->setValue(defaultPort());
    _port->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    portLabel->setBuddy(_port);
    for (QWidget* w : std::initializer_list<QWidget*>{hostLabel, _host, addressLabel, _address, portLabel, _port})
        fields->addWidget(w);
    left->addWidget(connection);
    left->addStretch();
    // The host name is part of the suggested name for a package alone. For a copy the fields still
    // exist and hold their defaults, so hostName(), address() and port() stay callable.
    if (type == TargetPackage)
        connect(_host, &QLineEdit::textChanged, this, &QZStNewConfigurationDialog::updateName);
    else
        connection->hide();

    _ok = new QPushButton(tr("&OK", "Button Text"), this);
    _cancel = new QPushButton(tr("&Cancel", "Button Text"), this);
    _ok->setDefault(true);
    right->addWidget(_ok);
    right->addSpacing(5);
    right->addWidget(_cancel);
    right->addStretch();
    connect(_ok, &QPushButton::clicked, this, &QZStNewConfigurationDialog::accept);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedWidth(380);
    _ok->setFocus();

    if (type == TargetPackage) {
        _installed = QZStTargetPackageList::installTargetPackages();
        if (!_installed || _installed->isEmpty()) {
            QZMessageBox::critical(this, !QZStProject::modeBatch(), hostCaption(),
                                   tr("Unable to find any Target Support package for your\nGravik Suite "
                                      "installation.\nPlease check your Project's Preferences > TSP Directories"));
        } else {
            // Items go in by list order, so a combo index is also an index into _installed;
            // updateName() relies on this, and sorting the combo box would break it.
            for (const QZStTargetPackage* tsp : *_installed)
                _combo->addItem(tsp->name);
        }
    } else if (project) {
        _combo->addItems(project->configurations());
        // A name that is not found leaves the first configuration selected.
        const int index = _combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            _combo->setCurrentIndex(index);
            _configuration = name;
        }
    }
    updateName(_combo->currentText());
}

QString QZStNewConfigurationDialog::name() const
{
    return _name->text().trimmed();
}

QString QZStNewConfigurationDialog::hostName() const
{
    return _host->text();
}

QString QZStNewConfigurationDialog::address() const
{
    return _address->text();
}

int QZStNewConfigurationDialog::port() const
{
    return _port->value();
}

// For a package the argument is ignored and the combo index read instead, because the host field's
// textChanged is connected here too and passes the host text. For a copy the argument is the name
// of the source configuration.
void QZStNewConfigurationDialog::updateName(const QString& text)
{
    _information->clear();
    if (_type == TargetPackage) {
        const int index = _combo->currentIndex();
        _targetPackage = _installed && index >= 0 && index < _installed->count() ? _installed->at(index) : nullptr;
        if (!_targetPackage)
            return;
        // With the host "lab" and the package "X" the suggestion is "lab> X"; with the default
        // host it is "X". Each call replaces whatever the name field held, typed text included.
        if (_host->text() == defaultHostName())
            _name->setText(_targetPackage->name);
        else
            _name->setText(_host->text() + QStringLiteral("> ") + _targetPackage->name);
        _information->setText(_targetPackage->fullPath);
        return;
    }
    // Copying "Test" suggests "Test (2)", or "Test (3)" if that exists. The number is put into the
    // suffix before it is joined, so a "%1" inside the source name stays untouched. Without a
    // project the first candidate stands.
    int number = 2;
    QString candidate = text + QStringLiteral(" (%1)").arg(number);
    while (_project && _project->configuration(candidate))
        candidate = text + QStringLiteral(" (%1)").arg(++number);
    _name->setText(candidate);
    _configuration = text;
}

// The checks run in order and the first problem is the one shown; the dialog then stays open with
// its fields unchanged.
void QZStNewConfigurationDialog::accept()
{
    const QString chosen = name();
    QString problem;
    if (chosen.isEmpty())
        problem = tr("You must enter a name for the test configuration", "Message Box Warning Text");
    else if (_project && _project->configuration(chosen))
        problem = tr("%1 already exists in your project.\nPlease use a different name.",
                     "Message Box Warning Text, %1 is the Item Name")
                      .arg(chosen);
    else if (_combo->currentIndex() < 0)
        problem = tr("Please choose a Target Support Package.", "Message Box Warning Text");
    if (!problem.isEmpty()) {
        QZMessageBox::warning(this, !QZStProject::modeBatch(), hostCaption(), problem);
        return;
    }
    // The field gets the trimmed text, so nameEdit() and name() agree after closing.
    _name->setText(chosen);
    QDialog::accept();
}
