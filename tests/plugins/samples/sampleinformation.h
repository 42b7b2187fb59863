#ifndef SAMPLEINFORMATION_H
#define SAMPLEINFORMATION_H

#include "qzstplugininformationdefaults.h"

// The information texts of a sample module: its class name as its plug-in name, null for the
// rest.
template <class Base>
using SampleInformation = QZStPluginInformationDefaults<Base>;

#endif
