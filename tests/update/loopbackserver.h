#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the update tests: it serves fixed answers by path
// on the test's own event loop, records the requests, and can stay silent to test time-outs.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace kelvo::test {

class LoopbackServer : public QObject {
public:
    // Status and body returned for one path; the status defaults to 200.
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    // The request target exactly as sent, query string included, and the User-Agent value, left
    // empty when the header is absent.
    struct Request {
        QString path;
        QByteArray userAgent;
    };

    // Plain HTTP.
    LoopbackServer() : LoopbackServer(QSslCertificate(), QSslKey()) {}
    // HTTPS with this certificate and its key (plain HTTP when the certificate is null).
    LoopbackServer(const QSslCertificate& certificate, const QSslKey& key)
    {
        // A null certificate selects plain TCP; otherwise a QSslServer presents the certificate
        // and key and does not ask the client for a certificate.
        if (certificate.isNull()) {
            server_ = std::make_unique<QTcpServer>();
        } else {
            auto tls = std::make_unique<QSslServer>();
            QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
            configuration.setLocalCertificate(certificate);
            configuration.setPrivateKey(key);
            configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(configuration);
            server_ = std::move(tls);
            secure_ = true;
        }
        // For QSslServer, a connection becomes pending only after its handshake, so a client that
        // refuses the certificate never reaches serve().
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                // Data may have arrived before readyRead was connected; serving it now avoids
                // waiting for a signal that will not come again.
                if (socket->bytesAvailable() > 0)
                    serve(socket);
            }
        });
        // Port 0 lets the system pick a free port, and url() reads it back through serverPort().
        server_->listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return server_->isListening(); }
    QString url(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(secure_ ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(server_->serverPort())
            .arg(path);
    }
    void set(const QString& path, int status, const QByteArray& body) { answers_[path] = {status, body}; }
    // Accepts connections and never answers.
    void setSilent(bool silent) { silent_ = silent; }
    const QList<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket)
    {
        // A request can arrive in several reads, so nothing is parsed until the buffered bytes
        // hold the end of the header block.
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0 || silent_)
            return;
        // Only the header block is parsed. Splitting on LF leaves each CR in place, which
        // trimmed() then removes.
        const QList<QByteArray> lines = pending.left(end).split('\n');
        pending.clear();
        // From "GET /p HTTP/1.1", element 1 is the path; value() gives an empty array instead of
        // failing when the line is short.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request{QString::fromLatin1(requestLine.value(1)), {}};
        for (const QByteArray& line : lines) {
            // 11 is the length of "user-agent:", matched in lower case so any header case is
            // accepted.
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        }
        requests_.append(request);
        const Answer answer = answers_.value(request.path, Answer{404, QByteArray("not found")});
        // The reason phrase is a fixed placeholder; Content-Length and Connection: close tell the
        // client where the body ends.
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " +
                              QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(response + answer.body);
        socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> server_;
    bool secure_ = false;
    QHash<QString, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QList<Request> requests_;
    bool silent_ = false;
};

} // namespace kelvo::test
