/*
 * Converts styles to and from resource groups and provides the panel that edits them. setStyles()
 * fills the list, a change of row runs selectStyle(), and that loads the chosen style into the
 * widgets with their signals cut off, so that loading isn't mistaken for editing. Afterwards a
 * user's change goes from a widget to its slot, into the style behind _current, and through
 * showSample() to the sample line and the modified() signal. The slots write straight into the
 * caller's objects, so a style has to outlive its stay in the editor.
 */
#include "qzstyleeditor.h"

#include "qzcolorbutton.h"
#include "qzres.h"
#include "qzspinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QSplitter>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// QZStyle

void QZStyle::fromResources(QZRes* res)
{
    QZResGroup* group = res ? res->toResGroup() : nullptr;
    if (!group)
        return;
    // Fields are overwritten one by one as their tags turn up, in whatever order. A tag absent
    // from the group keeps the style's earlier value, and of two entries with the same tag the
    // later one wins.
    name = QString::fromLocal8Bit(group->tag());
    for (QZRes* e = group->child(); e; e = e->next()) {
        if (e->isTagType("label", QZRes::String)) {
            label = e->toResString()->value();
        } else if (e->isTagType("font", QZRes::String)) {
            font.fromString(e->toResString()->value());
        } else if (e->isTagType("foreground", QZRes::RGB)) {
            const QZResRGB* c = e->toResRGB();
            foreground = QColor(c->red(), c->green(), c->blue());
        } else if (e->isTagType("background", QZRes::RGB)) {
            const QZResRGB* c = e->toResRGB();
            background = QColor(c->red(), c->green(), c->blue());
        }
    }
}

QZResGroup* QZStyle::toResources() const
{
    // The entries are chained behind the label, and the group gets the head of that chain as its
    // child. fromResources() goes by tag and type, so both must stay the same in the two methods.
    auto* first = new QZResString("label", label);
    first->append(new QZResString("font", font.toString()));
    first->append(new QZResRGB("foreground", foreground.red(), foreground.green(), foreground.blue()));
    first->append(new QZResRGB("background", background.red(), background.green(), background.blue()));
    // The tag uses the local 8-bit encoding, as fromResources() expects. The temporary byte array
    // lives until the end of this statement, long enough for the constructor call.
    return new QZResGroup(name.toLocal8Bit().constData(), first);
}

// ---------------------------------------------------------------------------------------------
// QZStyleListBoxItem

QZStyleListBoxItem::QZStyleListBoxItem(QListWidget* box, QZStyle* style)
    : QListWidgetItem(style ? style->label : QString(), box), _style(style)
{
}

// ---------------------------------------------------------------------------------------------
// QZStyleEditor

QZStyleEditor::QZStyleEditor(QWidget* parent, const char* name, bool, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));

    auto* top = new QVBoxLayout(this);
    top->setSpacing(5);
    auto* stylesLabel = new QLabel(tr("Styles:", "Label"), this);
    stylesLabel->setObjectName(QStringLiteral("TextLabel1_4"));
    top->addWidget(stylesLabel);
    auto* splitter = new QSplitter(this);
    top->addWidget(splitter, 10);

    _list = new QListWidget(splitter);
    _list->setObjectName(QStringLiteral("ListBox5"));
    _list->setSelectionMode(QAbstractItemView::SingleSelection);

    _editSide = new QWidget(splitter);
    auto* side = new QVBoxLayout(_editSide);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(10);
    // Nothing can be edited until selectStyle() has found a first style.
    _editSide->setEnabled(false);

    auto* fontGroup = new QGroupBox(tr("Font", "Group Box Title"), _editSide);
    fontGroup->setObjectName(QStringLiteral("fontGroup"));
    auto* fontLayout = new QVBoxLayout(fontGroup);
    _fontBox = new QComboBox(fontGroup);
    _fontBox->setObjectName(QStringLiteral("FontBox"));
    _fontBox->setEditable(false);
    _fontBox->setDuplicatesEnabled(false);
    _fontBox->setMinimumWidth(220);
    fontLayout->addWidget(_fontBox);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(tr("Font size:"), fontGroup);
    sizeLabel->setObjectName(QStringLiteral("TextLabel1"));
    _fontSize = new QZSpinBox(fontGroup, "FontSize");
    _fontSize->setMinimumWidth(100);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(_fontSize);
    fontLayout->addLayout(sizeRow);
    side->addWidget(fontGroup);

    auto* colorGroup = new QGroupBox(tr("Text color"), _editSide);
    colorGroup->setObjectName(QStringLiteral("ColorBox_2"));
    auto* colorLayout = new QHBoxLayout(colorGroup);
    auto* foreLabel = new QLabel(tr("Foreground:"), colorGroup);
    foreLabel->setObjectName(QStringLiteral("TextLabelFore"));
    _fore = new QZColorButton(colorGroup, "PushButtonFore");
    auto* backLabel = new QLabel(tr("Background:"), colorGroup);
    backLabel->setObjectName(QStringLiteral("TextLabelback"));
    _back = new QZColorButton(colorGroup, "PushButtonBack");
    for (QZColorButton* b : {_fore, _back})
        b->setFixedWidth(b->sizeHint().width() / 2);
    colorLayout->addWidget(foreLabel);
    colorLayout->addWidget(_fore);
    colorLayout->addWidget(backLabel);
    colorLayout->addWidget(_back);
    side->addWidget(colorGroup);

    auto* attrGroup = new QGroupBox(tr("Text Attributes", "Button Group Title"), _editSide);
    attrGroup->setObjectName(QStringLiteral("ButtonGroup1_2"));
    auto* attrLayout = new QHBoxLayout(attrGroup);
    _bold = new QCheckBox(tr("Bold", "Check Box Label"), attrGroup);
    _bold->setObjectName(QStringLiteral("Bold"));
    _italic = new QCheckBox(tr("Italic", "Check Box Label"), attrGroup);
    _italic->setObjectName(QStringLiteral("Italic"));
    _underline = new QCheckBox(tr("Underline", "Check Box Label"), attrGroup);
    _underline->setObjectName(QStringLiteral("Underline"));
    for (QCheckBox* c : {_bold, _italic, _underline})
        attrLayout->addWidget(c);
    side->addWidget(attrGroup);

    _sample = new QLineEdit(_editSide);
    _sample->setObjectName(QStringLiteral("LineEdit"));
    _sample->setReadOnly(true);
    _sample->setAlignment(Qt::AlignHCenter);
    _sample->setText(tr("-- This is an example --", "Line Edit Text"));
    side->addWidget(_sample);
    // An empty label with all the stretch: it takes the spare height, which keeps the groups and
    // the sample together at the top.
    side->addWidget(new QLabel(_editSide), 10);

    // The box gets one entry per family in the same order, because fontChanged() uses the box's
    // index to look up _families. Sorting or filtering just one of the two would pick wrong fonts.
    _families = QFontDatabase::families();
    for (const QString& family : std::as_const(_families))
        _fontBox->addItem(familyLabel(family));

    // Done last, when the widgets read by the slots exist. The list's own signal is connected
    // separately and stays connected, since disconnectUpdate() must not stop selection from
    // working.
    connectUpdate();
    connect(_list, &QListWidget::currentRowChanged, this, &QZStyleEditor::selectStyle);
}

// Splits at the first dash only: "adobe-courier" has it at index 5, giving "courier" + " [" +
// "adobe" + "]", and then "Courier [adobe]". A family without a dash just gets its first letter
// raised.
QString QZStyleEditor::familyLabel(const QString& family)
{
    QString text = family;
    const int dash = int(family.indexOf(QLatin1Char('-')));
    if (dash >= 0)
        text = family.mid(dash + 1) + QStringLiteral(" [") + family.left(dash) + QStringLiteral("]");
    // An empty text has no character 0 to read or replace.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// Unique connections make a repeated call harmless; without them a slot would run twice for one
// change and emit modified() twice.
void QZStyleEditor::connectUpdate()
{
    connect(_fore, &QZColorButton::colorChanged, this, &QZStyleEditor::setForeground, Qt::UniqueConnection);
    connect(_back, &QZColorButton::colorChanged, this, &QZStyleEditor::setBackground, Qt::UniqueConnection);
    connect(_bold, &QCheckBox::toggled, this, &QZStyleEditor::setBold, Qt::UniqueConnection);
    connect(_italic, &QCheckBox::toggled, this, &QZStyleEditor::setItalic, Qt::UniqueConnection);
    connect(_underline, &QCheckBox::toggled, this, &QZStyleEditor::setUnderline, Qt::UniqueConnection);
    // activated() reports only a choice made by the user, whereas the spin box's valueChanged()
    // and the check boxes' toggled() also fire when code sets a value.
    connect(_fontBox, &QComboBox::activated, this, &QZStyleEditor::fontChanged, Qt::UniqueConnection);
    connect(_fontSize, &QSpinBox::valueChanged, this, &QZStyleEditor::fontSizeChanged, Qt::UniqueConnection);
}

// Has to mirror connectUpdate() pair by pair. A signal forgotten here would still reach its slot
// while selectStyle() loads the widgets.
void QZStyleEditor::disconnectUpdate()
{
    disconnect(_fore, &QZColorButton::colorChanged, this, &QZStyleEditor::setForeground);
    disconnect(_back, &QZColorButton::colorChanged, this, &QZStyleEditor::setBackground);
    disconnect(_bold, &QCheckBox::toggled, this, &QZStyleEditor::setBold);
    disconnect(_italic, &QCheckBox::toggled, this, &QZStyleEditor::setItalic);
    disconnect(_underline, &QCheckBox::toggled, this, &QZStyleEditor::setUnderline);
    disconnect(_fontBox, &QComboBox::activated, this, &QZStyleEditor::fontChanged);
    disconnect(_fontSize, &QSpinBox::valueChanged, this, &QZStyleEditor::fontSizeChanged);
}

void QZStyleEditor::setStyles(const QList<QZStyle*>& styles)
{
    // The list is kept as given, null entries included; these are skipped only when the rows are
    // built.
    _styles = styles;
    QStringList labels;
    QMap<QString, QZStyle*> byLabel;
    for (QZStyle* s : styles) {
        if (!s)
            continue;
        labels << s->label;
        byLabel.insert(s->label, s);
    }
    // Rows are sorted by label with case taken into account, so "Zeta" comes before "alpha". A row
    // number is therefore no index into _styles; the style is reached through the row's item.
    labels.sort();
    // Clearing a list that has a current row reports row -1, which makes selectStyle() let go of
    // the old style before the new rows are added. The items are deleted, the styles they point to
    // are not.
    _list->clear();
    for (const QString& l : std::as_const(labels))
        new QZStyleListBoxItem(_list, byLabel.value(l));
    // Loads the first style by way of currentRowChanged(). With no rows nothing becomes current.
    _list->setCurrentRow(0);
}

void QZStyleEditor::selectStyle(int index)
{
    // Setting the widgets below would otherwise run the editing slots halfway through loading, and
    // these would write values back into the style and emit modified().
    disconnectUpdate();
    // The cast holds because setStyles() puts only this item type into the list. A row of -1
    // yields a null item.
    auto* item = static_cast<QZStyleListBoxItem*>(_list->item(index));
    const bool present = item != nullptr;
    // Without an entry nothing stays selected, so no slot can reach a style the caller dropped.
    _current = nullptr;
    if (item && item->style()) {
        _current = item->style();
        _editSide->setEnabled(true);
        const QFont& f = _current->font;
        // A font sized in pixels has a point size of -1: one set to 14 pixels shows 14 here, and
        // choosing 16 afterwards makes it 16 points.
        _fontSize->initVal(f.pointSize() > 0 ? f.pointSize() : f.pixelSize());
        QPalette pal = _sample->palette();
        _fore->setColor(_current->foreground, true);
        if (_current->foreground.isValid())
            pal.setColor(QPalette::Text, _current->foreground);
        _back->setColor(_current->background, true);
        if (_current->background.isValid())
            pal.setColor(QPalette::Base, _current->background);
        _sample->setPalette(pal);
        // The family itself, else the first entry found in the family's name.
        int entry = -1;
        for (int i = 0; i < _fontBox->count() && entry < 0; ++i) {
            if (_fontBox->itemText(i).compare(f.family(), Qt::CaseInsensitive) == 0)
                entry = i;
        }
        // Tried only when no entry equals the family. For the family "DejaVu Sans Mono", an entry
        // "DejaVu Sans" would match here, as it is contained in the name.
        for (int i = 0; i < _fontBox->count() && entry < 0; ++i) {
            if (f.family().contains(_fontBox->itemText(i), Qt::CaseInsensitive))
                entry = i;
        }
        // With no match the box keeps the entry it had, and the style's own font is not touched.
        if (entry >= 0)
            _fontBox->setCurrentIndex(entry);
        // Anything heavier than Normal (400) shows as bold, so a DemiBold font (600) ticks the
        // box. Its weight stays 600 until the user toggles the box.
        _bold->setChecked(f.weight() > QFont::Normal);
        _italic->setChecked(f.italic());
        _underline->setChecked(f.underline());
        _sample->setFont(f);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{_sample, _bold, _italic, _underline, _fontBox,
                                                       _fontSize, _fore, _back})
        w->setEnabled(present);
    // Must be reached on every path, also without an entry; an early return above would leave the
    // widgets without effect.
    connectUpdate();
}

// Needs a current style: the calling slots have checked _current before they change it and come
// here.
void QZStyleEditor::showSample()
{
    QPalette pal = _sample->palette();
    if (_current->foreground.isValid())
        pal.setColor(QPalette::Text, _current->foreground);
    if (_current->background.isValid())
        pal.setColor(QPalette::Base, _current->background);
    _sample->setPalette(pal);
    _sample->setFont(_current->font);
    // Emitted last, so that a listener finds both the style and the sample up to date.
    emit modified(_current);
}

void QZStyleEditor::setBold(bool on)
{
    if (!_current)
        return;
    // The box knows two weights only: toggling a DemiBold font off and on again ends at Bold.
    _current->font.setWeight(on ? QFont::Bold : QFont::Normal);
    showSample();
}

void QZStyleEditor::setItalic(bool on)
{
    if (!_current)
        return;
    _current->font.setItalic(on);
    showSample();
}

void QZStyleEditor::setUnderline(bool on)
{
    if (!_current)
        return;
    _current->font.setUnderline(on);
    showSample();
}

void QZStyleEditor::setForeground(QZColorButton* button)
{
    if (!_current || !button)
        return;
    // The colour is read from the button that sent the signal, since the signal carries the button
    // and not the colour.
    _current->foreground = button->color();
    showSample();
}

void QZStyleEditor::setBackground(QZColorButton* button)
{
    if (!_current || !button)
        return;
    _current->background = button->color();
    showSample();
}

void QZStyleEditor::fontSizeChanged(int size)
{
    // QFont accepts only point sizes above zero.
    if (!_current || size <= 0)
        return;
    _current->font.setPointSize(size);
    showSample();
}

void QZStyleEditor::fontChanged(int index)
{
    if (!_current || index < 0 || index >= _families.size())
        return;
    // The font is built anew from the family, so size, weight, italic and underline are taken from
    // the widgets, which mirror the current style. The size is raised to at least 1, as QFont
    // would replace zero or less by a default.
    QFont f(_families.at(index), qMax(_fontSize->cursorValue(), 1));
    f.setWeight(_bold->isChecked() ? QFont::Bold : QFont::Normal);
    f.setItalic(_italic->isChecked());
    f.setUnderline(_underline->isChecked());
    _current->font = f;
    showSample();
}
