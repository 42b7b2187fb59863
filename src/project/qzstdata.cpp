#include "qzstdata.h"

StudioInterface* QZStData::_studio = nullptr;

QZStData::QZStData(QObject* parent) : QObject(parent) {}

QZStData::~QZStData() = default;

void QZStData::initialize(StudioInterface* host, QZRes* preferences)
{
    Q_UNUSED(preferences);
    _studio = host;
}

StudioInterface* QZStData::studioIFace()
{
    return _studio;
}
