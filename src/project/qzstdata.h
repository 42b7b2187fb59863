#ifndef QZSTDATA_H
#define QZSTDATA_H

#include "gravik_export.h"

#include <QObject>

class QZRes;
class StudioInterface;

// Item of the project data model. For now it holds the process-wide link to the host.
class GRAVIK_EXPORT QZStData : public QObject
{
    Q_OBJECT
public:
    explicit QZStData(QObject* parent = nullptr);
    ~QZStData() override;

    // Start-up of the project data model, called once by the host before anything else of it.
    static void initialize(StudioInterface* host, QZRes* preferences);
    // The host given to initialize, or null (batch use, or before initialisation).
    static StudioInterface* studioIFace();

private:
    static StudioInterface* _studio;
};

#endif
