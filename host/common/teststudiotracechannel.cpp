/*
 * Relays what local TCP clients send to methods registered by name. The constructor starts the
 * listener, accept hooks up each new socket, and read passes its bytes on. The sockets share one
 * receiver list and one log of bytes, so chunks from several writers are kept in order of reading.
 */
#include "teststudiotracechannel.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

TestStudioTraceChannel::TestStudioTraceChannel() : _server(new QTcpServer(this))
{
    if (_server->listen(QHostAddress::LocalHost, 0))
        connect(_server, &QTcpServer::newConnection, this, &TestStudioTraceChannel::accept);
}

TestStudioTraceChannel::~TestStudioTraceChannel() = default;

bool TestStudioTraceChannel::isListening() const
{
    return _server->isListening();
}

int TestStudioTraceChannel::port() const
{
    return _server->serverPort();
}

void TestStudioTraceChannel::connectReceiver(QObject* receiver, const QByteArray& member)
{
    _receivers.append(qMakePair(QPointer<QObject>(receiver), member));
}

void TestStudioTraceChannel::accept()
{
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected may raise no further signal, so they are
        // fetched here.
        read(socket);
    }
}

void TestStudioTraceChannel::read(QTcpSocket* socket)
{
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    _received += bytes;
    const QByteArray text(bytes.constData(), bytes.size()); // owns a terminating NUL
    for (const auto& r : _receivers) {
        if (!r.first)
            continue;
        // A SLOT() text: a code digit, the method name, its parameter list.
        const QByteArray& m = r.second;
        const qsizetype start = (!m.isEmpty() && m.at(0) >= '0' && m.at(0) <= '9') ? 1 : 0;
        const qsizetype paren = m.indexOf('(');
        // "1onLine(const char*)" gives start 1 and paren 7, hence "onLine".
        const QByteArray name = m.mid(start, paren < 0 ? -1 : paren - start);
        // The direct call finishes before text goes out of scope; a receiver must copy what it
        // keeps.
        if (!name.isEmpty())
            QMetaObject::invokeMethod(r.first, name.constData(), Qt::DirectConnection, Q_ARG(const char*, text.constData()));
    }
}
