#ifndef QZMAPTABLE_H
#define QZMAPTABLE_H

#include "gravik_export.h"

#include <QTableWidget>

// The two-column table of a map selector: no row header, the two columns sharing the width
// equally at first and sharing every later change of the width equally (the odd pixel to the
// second column).
class GRAVIK_EXPORT QZMapTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit QZMapTable(QWidget* parent = nullptr, const char* name = nullptr);

    // No preferred width, 50 pixels high.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int _visibleWidth = 0;
};

#endif
