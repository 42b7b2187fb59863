#ifndef QZPROPERTYWIDGET_H
#define QZPROPERTYWIDGET_H

#include "gravik_export.h"
#include "qzproperty.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QZPathItem;
class QZPropertyBool;
class QZPropertyComboInt;
class QZPropertyComboString;
class QZPropertyInt;
class QZPropertyLineEdit;
class QZPropertyListBox;
class QZPropertyPathBox;
class QZPropertyPathItem;

// Base of the property editor widgets: a row holding the kind's input widget, an optional "..."
// button that opens a larger editor and an optional reset button. Showing a value (update)
// never writes it back; only user actions commit.
class GRAVIK_EXPORT QZPropertyWidget : public QWidget
{
    Q_OBJECT
public:
    QZPropertyWidget(QZProperty* property, QWidget* parent = nullptr, const char* name = nullptr);

    // Only for a resetable property: a button enabled while a value is set at this level.
    void addResetButton();
    void addEditButton();

    QZProperty* property() const { return _property; }
    QToolButton* resetButton() const { return _resetButton; }
    QToolButton* editButton() const { return _editButton; }

public slots:
    virtual void reset();
    virtual void edit() {}
    // Shows the value in the input widget, with its signals blocked.
    virtual void update(const QVariant& value) = 0;

signals:
    void modified(QZProperty* property);

protected:
    // Sets the value, refreshes the reset button and emits modified().
    void writeBack(const QVariant& value);
    void updateResetButton();
    // Places the input widget (first in the row) and makes it take the focus for the box.
    void addInput(QWidget* input);
    QHBoxLayout* layout() const { return _layout; }

private:
    QHBoxLayout* _layout;
    QToolButton* _resetButton = nullptr;
    QToolButton* _editButton = nullptr;
    QZProperty* _property;
};

class GRAVIK_EXPORT QZPropertyIntWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyIntWidget(QZPropertyInt* property, QWidget* parent = nullptr, const char* name = nullptr);
    QSpinBox* spinBox() const { return _spinBox; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(int value);
private:
    QSpinBox* _spinBox = nullptr;
};

class GRAVIK_EXPORT QZPropertyComboIntWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyComboIntWidget(QZPropertyComboInt* property, QWidget* parent = nullptr,
                             const char* name = nullptr);
    QComboBox* comboBox() const { return _comboBox; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& label);
private:
    QZPropertyComboInt* _combo = nullptr;
    QComboBox* _comboBox = nullptr;
};

// Edits Bool and YesNo properties.
class GRAVIK_EXPORT QZPropertyBoolWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyBoolWidget(QZPropertyBool* property, QWidget* parent = nullptr, const char* name = nullptr);
    QComboBox* comboBox() const { return _comboBox; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(int index);
private:
    QComboBox* _comboBox = nullptr;
};

class GRAVIK_EXPORT QZPropertyLineEditWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyLineEditWidget(QZPropertyLineEdit* property, QWidget* parent = nullptr,
                             const char* name = nullptr);
    QLineEdit* lineEdit() const { return _lineEdit; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& text);
    // A multi-line text dialog; a text the validator refuses keeps the dialog open.
    void edit() override;
private:
    QLineEdit* _lineEdit = nullptr;
};

class GRAVIK_EXPORT QZPropertyComboStringWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyComboStringWidget(QZPropertyComboString* property, QWidget* parent = nullptr,
                                const char* name = nullptr);
    QComboBox* comboBox() const { return _comboBox; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& label);
private:
    QZPropertyComboString* _combo = nullptr;
    QComboBox* _comboBox = nullptr;
};

// Stores the chosen path relative to the property's basePath() when it has one.
class GRAVIK_EXPORT QZPropertyPathItemWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyPathItemWidget(QZPropertyPathItem* property, QWidget* parent = nullptr,
                             const char* name = nullptr);
    QZPathItem* pathItem() const { return _pathItem; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& path);
private:
    QZPropertyPathItem* _pathProperty = nullptr;
    QZPathItem* _pathItem = nullptr;
};

// A list shown as one line joined by ","; the "..." button edits it in a list box.
class GRAVIK_EXPORT QZPropertyListBoxWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyListBoxWidget(QZPropertyListBox* property, QWidget* parent = nullptr,
                            const char* name = nullptr);
    QLineEdit* lineEdit() const { return _lineEdit; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& text);
    void commit(const QStringList& list);
    void edit() override;
private:
    QLineEdit* _lineEdit = nullptr;
};

// A path list shown as one line joined by ","; the "..." button edits it in a path box. Paths
// are stored relative to the property's basePath() when it has one.
class GRAVIK_EXPORT QZPropertyPathBoxWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZPropertyPathBoxWidget(QZPropertyPathBox* property, QWidget* parent = nullptr,
                            const char* name = nullptr);
    QLineEdit* lineEdit() const { return _lineEdit; }
public slots:
    void setFocus();
    void update(const QVariant& value) override;
    void commit(const QString& text);
    void commit(const QStringList& list);
    void edit() override;
private:
    QZPropertyPathBox* _pathProperty = nullptr;
    QLineEdit* _lineEdit = nullptr;
};

#endif
