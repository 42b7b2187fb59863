// A module that names the test-node kind as its IID but whose root is a plain QObject, of no
// plug-in family of the library.

#include "qzstpluginids.h"

#include <QObject>
#include <QtPlugin>

class BadRoot : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QZST_NODETEST_IID FILE "gravik/gravikplugin.json")
};

#include "badroot.moc"
