#ifndef QZSTPLUGINIDS_H
#define QZSTPLUGINIDS_H

#include <QUuid>

// Interface ids of the component model. Each id has two forms: the string in the brace form that
// QUuid::toString() gives, for Q_PLUGIN_METADATA(IID ...), and a QUuid constant for the calls.
// A module names the id of its kind (the first group below) as its IID.

// The kinds: the primary interface of each plug-in base, and the configuration-environment
// writers, which have no base.
#define QZST_ACTIVITY_IID "{716f043e-618e-4150-9909-6caa7ecda713}"
#define QZST_IMPORT_IID "{a42dee94-72bb-42c4-b0bd-c04cb12dd261}"
#define QZST_EXPORT_IID "{9ecce40d-a6f2-45e5-a63f-da21285e82c4}"
#define QZST_VIEWER_IID "{f8d34efb-4c4c-40e0-b623-03c64d285a45}"
#define QZST_EDITOR_IID "{1b25dd6d-1529-4675-a19e-1f1e75e70ba6}"
#define QZST_PROJECT_IID "{ea2241a2-1c90-4fbb-88e2-7a1e27a4f0a0}"
#define QZST_OPENLINK_IID "{600050e5-65b2-42c5-b25a-8bcad96dbe50}"
#define QZST_NODETEST_IID "{af18fd27-53f2-47d4-88e7-227ebee7db60}"
#define QZST_CONFBLOCKENV_IID "{e39f59bf-e4ff-446b-b748-621d0b06998a}"

// The other interfaces.
#define QZST_UNKNOWN_IID "{1d8518cd-e8f5-4366-99e8-879fd7e482de}"
#define QZST_FEATURELIST_IID "{3f8fdc44-3015-4f3e-b6d6-e4aaaabdeaad}"
#define QZST_COMPONENTINFORMATION_IID "{5f3968a5-f451-45b1-96fb-061ad98f926e}"
#define QZST_LIBRARY_IID "{d16111d4-e1e7-4c47-8599-24483dae2e07}"
#define QZST_PLUGININFORMATION_IID "{7d137bf1-bdd3-4267-8583-e6546b4acbc1}"
#define QZST_STUDIOPLUGIN_IID "{dfb0bf46-3df7-47d2-98bf-4f46da30e376}"
#define QZST_STUDIOPLUGIN2_IID "{763cb5f8-231a-469b-9b5b-70e778fafb31}"
#define QZST_TAG_IID "{979efb3b-5bdc-48d7-a2a1-419f2e1bd111}"
#define QZST_CONFBLOCK_IID "{b8008297-c17e-4e04-b632-7befe214f547}"

constexpr QUuid IID_QUnknown(0x1d8518cd, 0xe8f5, 0x4366, 0x99, 0xe8, 0x87, 0x9f, 0xd7, 0xe4, 0x82, 0xde);
constexpr QUuid IID_QFeatureList(0x3f8fdc44, 0x3015, 0x4f3e, 0xb6, 0xd6, 0xe4, 0xaa, 0xaa, 0xbd, 0xea, 0xad);
constexpr QUuid IID_QComponentInformation(0x5f3968a5, 0xf451, 0x45b1, 0x96, 0xfb, 0x06, 0x1a, 0xd9, 0x8f, 0x92,
                                          0x6e);
constexpr QUuid IID_QLibrary(0xd16111d4, 0xe1e7, 0x4c47, 0x85, 0x99, 0x24, 0x48, 0x3d, 0xae, 0x2e, 0x07);
constexpr QUuid IID_QZStPluginInformation(0x7d137bf1, 0xbdd3, 0x4267, 0x85, 0x83, 0xe6, 0x54, 0x6b, 0x4a, 0xcb,
                                          0xc1);
constexpr QUuid IID_QZStStudioPlugin(0xdfb0bf46, 0x3df7, 0x47d2, 0x98, 0xbf, 0x4f, 0x46, 0xda, 0x30, 0xe3, 0x76);
constexpr QUuid IID_QZStStudioPlugin2(0x763cb5f8, 0x231a, 0x469b, 0x9b, 0x5b, 0x70, 0xe7, 0x78, 0xfa, 0xfb, 0x31);
constexpr QUuid IID_QZStActivity(0x716f043e, 0x618e, 0x4150, 0x99, 0x09, 0x6c, 0xaa, 0x7e, 0xcd, 0xa7, 0x13);
constexpr QUuid IID_QZStImport(0xa42dee94, 0x72bb, 0x42c4, 0xb0, 0xbd, 0xc0, 0x4c, 0xb1, 0x2d, 0xd2, 0x61);
constexpr QUuid IID_QZStExport(0x9ecce40d, 0xa6f2, 0x45e5, 0xa6, 0x3f, 0xda, 0x21, 0x28, 0x5e, 0x82, 0xc4);
constexpr QUuid IID_QZStViewer(0xf8d34efb, 0x4c4c, 0x40e0, 0xb6, 0x23, 0x03, 0xc6, 0x4d, 0x28, 0x5a, 0x45);
constexpr QUuid IID_QZStEditor(0x1b25dd6d, 0x1529, 0x4675, 0xa1, 0x9e, 0x1f, 0x1e, 0x75, 0xe7, 0x0b, 0xa6);
constexpr QUuid IID_QZStProject(0xea2241a2, 0x1c90, 0x4fbb, 0x88, 0xe2, 0x7a, 0x1e, 0x27, 0xa4, 0xf0, 0xa0);
constexpr QUuid IID_QZStOpenLink(0x600050e5, 0x65b2, 0x42c5, 0xb2, 0x5a, 0x8b, 0xca, 0xd9, 0x6d, 0xbe, 0x50);
constexpr QUuid IID_QZStTestNode(0xaf18fd27, 0x53f2, 0x47d4, 0x88, 0xe7, 0x22, 0x7e, 0xbe, 0xe7, 0xdb, 0x60);
constexpr QUuid IID_QZStTag(0x979efb3b, 0x5bdc, 0x48d7, 0xa2, 0xa1, 0x41, 0x9f, 0x2e, 0x1b, 0xd1, 0x11);
constexpr QUuid IID_QZStConfigurationBlock(0xb8008297, 0xc17e, 0x4e04, 0xb6, 0x32, 0x7b, 0xef, 0xe2, 0x14, 0xf5,
                                           0x47);
constexpr QUuid IID_QZStConfigurationEnv(0xe39f59bf, 0xe4ff, 0x446b, 0xb7, 0x48, 0x62, 0x1d, 0x0b, 0x06, 0x99,
                                         0x8a);

// Prefixes of the feature names that the registry sorts by interface.
#define QZST_NODE_FEATURE_PREFIX "node:"
#define QZST_TAG_FEATURE_PREFIX "tag:"
#define QZST_CONF_FEATURE_PREFIX "conf:"

#endif
