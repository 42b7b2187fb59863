#ifndef PREFERENCEPAGEINTERFACE_H
#define PREFERENCEPAGEINTERFACE_H

#include "gravik_export.h"

#include <QString>

class QWidget;

// A page of the host's preference dialog as the host sees it: its texts, a widget made on
// demand, the four operations of the dialog's buttons, and its place in the page tree.
class GRAVIK_EXPORT PreferencePageInterface
{
public:
    virtual ~PreferencePageInterface() = default;
    virtual QString tag() const = 0;
    virtual QString title() const = 0;
    virtual QString helpTag() const = 0;
    // A new widget, child of `parent`, that shows the page.
    virtual QWidget* createWidget(QWidget* parent) = 0;
    // Shows the page's settings in its widget.
    virtual void updateContents() = 0;
    // Takes the widget's state as the page's settings.
    virtual void apply() = 0;
    virtual void cancel() = 0;
    // Puts the page's settings back to their defaults.
    virtual void defaults() = 0;
    virtual PreferencePageInterface* child() const = 0;
    virtual PreferencePageInterface* next() const = 0;
};

#endif
