#ifndef QZSTNEWCONFIGURATIONDIALOG_H
#define QZSTNEWCONFIGURATIONDIALOG_H

#include "gravik_export.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QZStProject;
class QZStTargetPackage;
class QZStTargetPackageList;

// "New Configuration": the name of a configuration about to be made, with its starting point,
// an installed target package (TargetPackage, for "&New...") or a configuration of the project
// (Configuration, for "&Copy To..."). It suggests a name from the starting point and refuses an
// empty name, a name the project uses and a missing package; it makes nothing itself.
//
// For a new configuration it also asks for the system-testing agent's host name, address and
// port (2000 to 65535); the fields the user changes from their defaults are meant for the new
// configuration's "computerName", "computerAddress" and "computerPort". A copy takes its
// connection from its source, so these fields are hidden for a copy.
class GRAVIK_EXPORT QZStNewConfigurationDialog : public QDialog
{
    Q_OBJECT
public:
    enum Type { Configuration = 0, TargetPackage = 1 };

    // `name` preselects the configuration to copy from (Configuration only).
    QZStNewConfigurationDialog(QZStProject* project, Type type, const QString& name, QWidget* parent = nullptr,
                               const char* widgetName = nullptr);

    // The name entered, trimmed.
    QString name() const;
    // The package chosen (TargetPackage), a record of the installed list; null when none.
    QZStTargetPackage* targetPackage() const { return _targetPackage; }
    // The configuration chosen to copy from (Configuration).
    QString configuration() const { return _configuration; }
    Type type() const { return _type; }

    // The defaults of the connection fields.
    static QString defaultHostName();
    static QString defaultAddress();
    static int defaultPort() { return 10000; }
    QString hostName() const;
    QString address() const;
    int port() const;

    QLineEdit* nameEdit() const { return _name; }
    QLineEdit* hostEdit() const { return _host; }
    QLineEdit* addressEdit() const { return _address; }
    QSpinBox* portBox() const { return _port; }
    QComboBox* combo() const { return _combo; }
    QLabel* informationLabel() const { return _information; }
    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }

protected slots:
    void accept() override;
    void updateName(const QString& text);

private:
    QLineEdit* _name = nullptr;
    QLineEdit* _host = nullptr;
    QLineEdit* _address = nullptr;
    QSpinBox* _port = nullptr;
    QComboBox* _combo = nullptr;
    QLabel* _information = nullptr;
    Type _type;
    QZStTargetPackage* _targetPackage = nullptr;
    QString _configuration;
    QZStTargetPackageList* _installed = nullptr;
    QZStProject* _project;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
};

#endif
