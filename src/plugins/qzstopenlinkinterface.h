#ifndef QZSTOPENLINKINTERFACE_H
#define QZSTOPENLINKINTERFACE_H

#include "qunknowninterface.h"

#include <QString>

class QWidget;

// One kind of link that the host offers to open.
class GRAVIK_EXPORT QZStOpenLinkInterface : public QUnknownInterface
{
public:
    virtual void doLink(const QString& link, QWidget* parent) = 0;
    virtual QString title() const = 0;
};

#endif
