/*
 * Finds a utility already running through a local socket named after the program folder, so that
 * both processes work out the same name by themselves. handedToOpenOne has to come before serve,
 * because serve removes the name before listening and could cut a running utility off from later
 * starts. The calls serve takes are answered from the event loop.
 */
#include "backup/OneUtility.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace backup {

namespace {

constexpr int WaitMs = 1000;
const QByteArray FrontRequest = QByteArrayLiteral("front\n");

} // namespace

OneUtility::OneUtility(const QString& programFolder, QObject* parent) : QObject(parent)
{
    // A name per folder: utilities of two program folders are two different utilities.
    const QByteArray folder = QDir(programFolder).absolutePath().toUtf8();
    // Sixteen hex digits, the first 8 bytes of the hash, keep the name short however long the path
    // is.
    m_name = QStringLiteral("tarvo-back-up-")
             + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

bool OneUtility::handedToOpenOne()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(WaitMs))
        return false;
    socket.write(FrontRequest);
    // Waits here because the event loop need not be running yet; true means the request was
    // written, not answered.
    const bool sent = socket.waitForBytesWritten(WaitMs);
    socket.disconnectFromServer();
    return sent;
}

bool OneUtility::serve(QWidget* window)
{
    m_server = new QLocalServer(this);
    // A name left behind by a utility that ended without closing its call point.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this, window] {
        // One signal may stand for several waiting calls.
        while (QLocalSocket* call = m_server->nextPendingConnection()) {
            connect(call, &QLocalSocket::disconnected, call, &QObject::deleteLater);
            connect(call, &QLocalSocket::readyRead, this, [this, call, window] {
                if (!call->readAll().contains(FrontRequest.trimmed()))
                    return;
                if (window) {
                    window->showNormal();
                    window->raise();
                    window->activateWindow();
                }
                emit broughtToFront();
            });
        }
    });
    return true;
}

} // namespace backup
