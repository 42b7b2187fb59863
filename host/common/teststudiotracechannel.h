#ifndef TESTSTUDIOTRACECHANNEL_H
#define TESTSTUDIOTRACECHANNEL_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// One trace channel of TestStudio: a TCP listener on the loopback address. Its port is the
// channel's id. Every chunk of bytes a connected writer sends is handed, as one NUL-terminated
// text, to each connected receiver's member (a SLOT() text taking `const char*`), and kept.
class TestStudioTraceChannel : public QObject
{
    Q_OBJECT
public:
    TestStudioTraceChannel();
    ~TestStudioTraceChannel() override;

    // False when no loopback port could be bound.
    bool isListening() const;
    int port() const;
    void connectReceiver(QObject* receiver, const QByteArray& member);
    QList<QPair<QPointer<QObject>, QByteArray>> receivers() const { return _receivers; }
    // Every byte received so far, in order.
    QByteArray received() const { return _received; }

private:
    void accept();
    void read(QTcpSocket* socket);

    QTcpServer* _server;
    QList<QPair<QPointer<QObject>, QByteArray>> _receivers;
    QByteArray _received;
};

#endif
