#ifndef QZPROPERTY_H
#define QZPROPERTY_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"
#include "qzpathbox.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QValidator;
class QWidget;
class QZPropertyGroup;

// One editable setting: a key, a label, a help text, a filter mask, the Perl variable it is
// exported as and a default. Where the value lives is left to subclasses (value() and friends).
// A property in a group is owned and destroyed by that group.
class GRAVIK_EXPORT QZProperty
{
public:
    explicit QZProperty(const QString& name);
    virtual ~QZProperty();
    QZProperty(const QZProperty&) = delete;
    QZProperty& operator=(const QZProperty&) = delete;

    virtual bool isGroup() const { return false; }
    virtual QString displayValue() = 0;
    // True when a value is set at this level rather than inherited.
    virtual bool isOverriden() const = 0;
    // True when there is a level to fall back to.
    virtual bool isResetable() const = 0;
    virtual void reset() = 0;
    virtual void setValue(const QVariant& value) = 0;
    virtual QVariant value() = 0;
    // The type of the values (QMetaType::UnknownType for none).
    virtual QMetaType::Type type() = 0;
    // A new editor widget, a child of parent; null when the property has no editor.
    virtual QWidget* createEditor(QWidget* parent) = 0;

    QString label() const { return _label; }
    void setLabel(const QString& label) { _label = label; }
    QString whatThis() const { return _whatThis; }
    void setWhatThis(const QString& text) { _whatThis = text; }
    uint mask() const { return _mask; }
    void setMask(uint mask) { _mask = mask; }
    QString name() const { return _name; }
    bool isReadOnly() const { return _readOnly; }
    void setReadOnly(bool readOnly) { _readOnly = readOnly; }
    // Borrowed; never deleted by the property.
    const QValidator* validator() const { return _validator; }
    void setValidator(const QValidator* validator) { _validator = validator; }
    QString perlVarName() const { return _perlVarName; }
    void setPerlVarName(const QString& name) { _perlVarName = name; }
    QZPropertyGroup* parentGroup() const { return _parent; }
    QVariant defaultValue() const { return _defaultValue; }
    void setDefaultValue(const QVariant& value) { _defaultValue = value; }
    // A property whose shown value follows this one's (borrowed).
    QZProperty* dependsOn() const { return _dependsOn; }
    void setDependsOn(QZProperty* property) { _dependsOn = property; }

    // A view with `viewMask` shows the property when the property carries every bit of it.
    bool passes(uint viewMask) const { return (_mask & viewMask) == viewMask; }

private:
    friend class QZPropertyGroup;

    QString _label;
    QString _whatThis;
    uint _mask = 0xFFFFFFFFu;
    QString _name;
    bool _readOnly = false;
    const QValidator* _validator = nullptr;
    QString _perlVarName;
    QZPropertyGroup* _parent = nullptr;
    QVariant _defaultValue;
    QZProperty* _dependsOn = nullptr;
};

// An ordered list of child properties, sub-groups included. Owns its children.
class GRAVIK_EXPORT QZPropertyGroup : public QZProperty
{
public:
    explicit QZPropertyGroup(const QString& name);
    ~QZPropertyGroup() override;

    bool isGroup() const override { return true; }
    QString displayValue() override { return QString(); }
    bool isOverriden() const override;
    bool isResetable() const override { return false; }
    void reset() override {}
    void setValue(const QVariant&) override {}
    QVariant value() override { return QVariant(0); }
    QMetaType::Type type() override { return QMetaType::UnknownType; }
    QWidget* createEditor(QWidget*) override { return nullptr; }

    // Appends the child and takes ownership. A null child, a child that already has a group,
    // this group itself and any of its ancestors are refused (with a warning for the last three).
    virtual void addChild(QZProperty* child);
    // Takes a direct child out of the list without destroying it; ownership returns to the caller.
    virtual void removeChild(QZProperty* child);

    int count() const { return int(_children.size()); }
    int nbGroup() const;
    // The first direct child with that name (case-sensitive), or null.
    QZProperty* property(const QString& name) const;
    // The direct children in insertion order.
    const QList<QZProperty*>& children() const { return _children; }

    // The folder pixmaps unless other ones were set (held only once set: a pixmap needs a GUI
    // application, a property tree does not).
    QPixmap openedPixmap() const;
    QPixmap closedPixmap() const;
    void setOpenedPixmap(const QPixmap& pixmap) { _opened = pixmap; }
    void setClosedPixmap(const QPixmap& pixmap) { _closed = pixmap; }

private:
    QList<QZProperty*> _children;
    std::optional<QPixmap> _opened;
    std::optional<QPixmap> _closed;
};

// An integer edited in a spin box; shown with its suffix.
class GRAVIK_EXPORT QZPropertyInt : public QZProperty
{
public:
    explicit QZPropertyInt(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::Int; }
    QWidget* createEditor(QWidget* parent) override;

    int min() const { return _min; }
    void setMin(int v) { _min = v; }
    int max() const { return _max; }
    void setMax(int v) { _max = v; }
    int step() const { return _step; }
    void setStep(int v) { _step = v; }
    QString suffix() const { return _suffix; }
    void setSuffix(const QString& s) { _suffix = s; }

private:
    int _min = 0;
    int _max = 0;
    int _step = 0;
    QString _suffix;
};

// An integer chosen by label.
class GRAVIK_EXPORT QZPropertyComboInt : public QZProperty
{
public:
    explicit QZPropertyComboInt(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::Int; }
    QWidget* createEditor(QWidget* parent) override;
    virtual QMap<QString, int> content() const { return _content; }
    virtual QStringList originalList() const { return _originalList; }

    // content[label] = value, and the label appended to the original list.
    void addChoice(const QString& label, int value);

private:
    QMap<QString, int> _content;
    QStringList _originalList;
};

class GRAVIK_EXPORT QZPropertyBool : public QZProperty
{
public:
    explicit QZPropertyBool(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::Bool; }
    QWidget* createEditor(QWidget* parent) override;
    virtual QString text(bool value) const;
};

class GRAVIK_EXPORT QZPropertyYesNo : public QZPropertyBool
{
public:
    explicit QZPropertyYesNo(const QString& name) : QZPropertyBool(name) {}
    QString text(bool value) const override;
};

class GRAVIK_EXPORT QZPropertyLineEdit : public QZProperty
{
public:
    explicit QZPropertyLineEdit(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::QString; }
    QWidget* createEditor(QWidget* parent) override;
};

// A text chosen by label.
class GRAVIK_EXPORT QZPropertyComboString : public QZProperty
{
public:
    explicit QZPropertyComboString(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::QString; }
    QWidget* createEditor(QWidget* parent) override;
    virtual void insertItem(const QString& label, const QString& value);
    virtual QMap<QString, QString> content() const { return _content; }
    virtual QStringList originalList() const { return _originalList; }

private:
    QMap<QString, QString> _content;
    QStringList _originalList;
};

// One path, chosen in a file dialog.
class GRAVIK_EXPORT QZPropertyPathItem : public QZProperty
{
public:
    explicit QZPropertyPathItem(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::QString; }
    QWidget* createEditor(QWidget* parent) override;
    // The directory the editors store relative paths against; null for absolute paths.
    virtual QString basePath() const { return QString(); }

    QZFileDialogMode fileDialogMode() const { return _fileDialogMode; }
    void setFileDialogMode(QZFileDialogMode mode) { _fileDialogMode = mode; }
    QStringList extensions() const { return _extensions; }
    void setExtensions(const QStringList& extensions) { _extensions = extensions; }

private:
    QZFileDialogMode _fileDialogMode = QZFileDialogMode::ExistingFile;
    QStringList _extensions;
};

// A list of texts, shown joined by ",".
class GRAVIK_EXPORT QZPropertyListBox : public QZProperty
{
public:
    explicit QZPropertyListBox(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::QStringList; }
    QWidget* createEditor(QWidget* parent) override;
};

// A list of paths edited in a path box, shown joined by ",".
class GRAVIK_EXPORT QZPropertyPathBox : public QZProperty
{
public:
    explicit QZPropertyPathBox(const QString& name) : QZProperty(name) {}
    QString displayValue() override;
    QMetaType::Type type() override { return QMetaType::QStringList; }
    QWidget* createEditor(QWidget* parent) override;
    virtual QString basePath() const { return QString(); }

    QZPathBox::ButtonsMode buttonsMode() const { return _buttonsMode; }
    void setButtonsMode(QZPathBox::ButtonsMode mode) { _buttonsMode = mode; }
    QZPathBox::SelectorMode selectorMode() const { return _selectorMode; }
    void setSelectorMode(QZPathBox::SelectorMode mode) { _selectorMode = mode; }
    QZFileDialogMode fileDialogMode() const { return _fileDialogMode; }
    void setFileDialogMode(QZFileDialogMode mode) { _fileDialogMode = mode; }
    QStringList extensions() const { return _extensions; }
    void setExtensions(const QStringList& extensions) { _extensions = extensions; }

private:
    QZPathBox::ButtonsMode _buttonsMode = QZPathBox::Single;
    QZPathBox::SelectorMode _selectorMode = QZPathBox::PlainItems;
    QZFileDialogMode _fileDialogMode = QZFileDialogMode::ExistingFiles;
    QStringList _extensions;
};

Q_DECLARE_METATYPE(QZProperty*)

#endif
