#pragma once
// A small HTTP server on 127.0.0.1 in its own thread, serving fixed pages to the browser under
// test while the test itself blocks on xdotool and screenshots. Paths ending in ".txt" are sent
// as downloads.
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

class LoopbackServer : public QThread {
public:
    // Pages with a delay are answered that many milliseconds late.
    explicit LoopbackServer(QHash<QString, QByteArray> pages, QHash<QString, int> delays = {});
    ~LoopbackServer() override;

    // Listens on a free port; false when that is impossible.
    bool startListening();
    QString address(const QString& path) const;
    QStringList requestedPaths() const;

protected:
    void run() override;

private:
    QHash<QString, QByteArray> pages_;
    QHash<QString, int> delays_;
    QSemaphore ready_;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QStringList requested_;
};
