#ifndef HOSTDIALOGANSWERER_H
#define HOSTDIALOGANSWERER_H

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Answers for a host that nobody sits at: while it runs, a message box that the application
// shows is answered with its default button (else its escape button) and any other dialog is
// cancelled, each after a line to the sink ("[TITLE] TEXT -> BUTTON").
class HostDialogAnswerer : public QObject
{
    Q_OBJECT
public:
    using Sink = std::function<void(const QString& line)>;

    explicit HostDialogAnswerer(Sink sink, QObject* parent = nullptr);

    void start() { _poll.start(); }
    void stop() { _poll.stop(); }
    bool isActive() const { return _poll.isActive(); }
    // Answers the modal dialog in front, if any; true when there was one.
    bool answerNow();

private:
    Sink _sink;
    QTimer _poll;
};

#endif
