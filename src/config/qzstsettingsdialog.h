#ifndef QZSTSETTINGSDIALOG_H
#define QZSTSETTINGSDIALOG_H

#include "gravik_export.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>

class QComboBox;
class QPushButton;
class QZProperty;
class QZPropertyEditor;
class QZPropertyMapGroup;
class QZStConfiguration;
class QZStNode;

// "Configuration Settings": edits the configurations of one node through working copies, one
// per configuration of the node, which only "&Apply" and "&Ok" write back. The copy shown is
// bound to the dialog's own settings description tree, made when the dialog first shows a
// configuration and deleted with the dialog, so that several dialogs can live at once.
// Configurations that the node gains, loses or activates meanwhile (through the configuration
// manager, say) reach the dialog through the node's signals.
class GRAVIK_EXPORT QZStSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog's parent is the top-level widget of `parent`.
    explicit QZStSettingsDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~QZStSettingsDialog() override;

    QZStNode* node() const;
    // A setting of some copy changed since the last commit.
    bool isModified() const { return _modified; }
    QString currentConfigurationName() const { return _currentConfigurationName; }
    // The copy shown, and the copy of a configuration name (null when there is none).
    QZStConfiguration* currentCopy() const { return _currentConf; }
    QZStConfiguration* copy(const QString& name) const { return _mapConf.value(name); }
    QZPropertyMapGroup* propertyDescriptor() const { return _descriptor; }

    QZPropertyEditor* editor() const { return _editor; }
    QComboBox* configurationCombo() const { return _combo; }
    QPushButton* managerButton() const { return _managerButton; }
    QPushButton* okButton() const { return _okButton; }
    QPushButton* cancelButton() const { return _cancelButton; }
    QPushButton* applyButton() const { return _applyButton; }
    QPushButton* helpButton() const { return _helpButton; }

public slots:
    // Shows the node's configurations: the one of the name shown so far when the node has
    // it, else the node's current one. A different node while changes are pending asks first
    // whether to write them into the old node. A null node empties the dialog.
    void setNode(QZStNode* node);
    void clear();

signals:
    // After every commit, with the node written.
    void commited(QZStNode* node);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void accept() override;
    void reject() override;
    void apply();
    void help();
    void setModified(QZProperty* property);
    void openConfigurationManager();
    void addConfiguration(const QString& name);
    void removeConfiguration(const QString& name);
    void changeConfiguration(const QString& name);
    void beforeRemoveConfiguration(const QString& name);

private:
    void commitNode();
    // Unbinds the description tree, then deletes every copy.
    void clearMapConf();
    // Binds the tree to the current copy, sets the filter mask and shows the editing group.
    void showCurrentCopy();
    void connectNode(QZStNode* node, bool on);
    // Rewrites the shown text of every row of the group the table shows.
    void refreshRows();

    bool _modified = false;
    QZStConfiguration* _currentConf = nullptr;
    QMap<QString, QZStConfiguration*> _mapConf;
    // Held as a plain object: the node's removed() comes from its destruction, when it is no
    // node any more.
    QPointer<QObject> _node;
    QString _currentConfigurationName;
    QString _editingGroup;
    QZPropertyEditor* _editor = nullptr;
    QComboBox* _combo = nullptr;
    QPushButton* _managerButton = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;
    QPushButton* _applyButton = nullptr;
    QPushButton* _helpButton = nullptr;
    QZPropertyMapGroup* _descriptor = nullptr;
    // The splitter's sizes, taken at the first show.
    QList<int> _splitterSizes;
    bool _sizesSet = false;

    // The place of the last settings dialog destroyed, taken by the next one constructed.
    static QRect* _lastGeometry;
    static QList<int>* _lastSizes;
};

#endif
