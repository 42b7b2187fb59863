#ifndef QZSTRDVMEMBER_H
#define QZSTRDVMEMBER_H

#include "gravik_export.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// A rendezvous point of a system test and the number of tester occurrences that meet there.
// Records are shared between the node and the lists it hands out, and freed with the last one.
struct GRAVIK_EXPORT QZStRDVMember
{
    QZStRDVMember(const QString& name, int number) : name(name), number(number) {}
    QZStRDVMember(const QZStRDVMember& other) = default;
    QZStRDVMember& operator=(const QZStRDVMember& other) = default;

    QString name;
    int number = 0;
};

typedef QSharedPointer<QZStRDVMember> QZStRDVMemberPtr;
typedef QList<QZStRDVMemberPtr> QZStRDVMemberList;

#endif
