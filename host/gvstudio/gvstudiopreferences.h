#ifndef GVSTUDIOPREFERENCES_H
#define GVSTUDIOPREFERENCES_H

#include "preferenceitem.h"

#include <QPointer>

class QLineEdit;
class QSpinBox;
class QZRes;

// The host's own page "Studio": the consoles' font and their line limit (0: none).
class GvStudioPreferences : public PreferenceItem
{
    Q_OBJECT
public:
    GvStudioPreferences();

    QString fontFamily;
    int pointSize = 0;     // 0: the application's size
    int lineLimit = 0;

    QWidget* createWidget(QWidget* parent) override;
    void updateContents() override;
    void apply() override;
    void cancel() override;
    void defaults() override;

    // The "gvstudio" group of a preference tree.
    void fromResources(QZRes* tree);
    QZRes* toResources() const;

signals:
    void changed();

private:
    QPointer<QLineEdit> _font;
    QPointer<QSpinBox> _size;
    QPointer<QSpinBox> _lines;
};

#endif
