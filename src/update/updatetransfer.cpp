/*
 * Runs the update's two network steps over one QNetworkAccessManager: a GET that waits only for a
 * 200 status, and a download streamed into a QFile in the temporary folder. reply_ and file_ track
 * one transfer at a time. Each public call first abandons the previous transfer, and the
 * destructor does the same, disconnecting the reply so no callback fires. DownloadFile runs
 * IsReachable before download, unless the address is an existing local file, which is copied
 * instead.
 */
#include "updatetransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kelvo {

namespace {

// Only web addresses are fetched; anything else is not reachable.
bool isWebAddress(const QUrl& url)
{
    // A local path or a malformed address fails here, so IsReachable reports it unreachable
    // without sending any request.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QNetworkRequest updateRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UpdateTransfer::kUserAgent));
    // The time-out counts the time with no data moving, so a slow but steady download is not cut
    // off.
    request.setTransferTimeout(timeoutMs);
    return request;
}

int statusOf(QNetworkReply* reply)
{
    // Gives 0 when the reply carries no HTTP status, as after a failed connection.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

UpdateTransfer::UpdateTransfer(const QString& temporaryFolder, QObject* parent)
    : QObject(parent), temporaryFolder_(temporaryFolder), manager_(new QNetworkAccessManager(this))
{
}

UpdateTransfer::~UpdateTransfer()
{
    abandon();
}

void UpdateTransfer::abandon()
{
    if (reply_) {
        // The reply is disconnected before abort, so the finished signal that abort raises does
        // not reach the handlers.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    reply_ = nullptr;
    if (file_) {
        file_->remove();
        delete file_;
        file_ = nullptr;
    }
}

void UpdateTransfer::finishLater(Done done, bool ok)
{
    // Deferred through the event loop, so the callback never runs inside the call that started it.
    // With this as context, it is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [done = std::move(done), ok] { done(ok); });
}

void UpdateTransfer::IsReachable(const QString& address, Done done)
{
    abandon();
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        finishLater(std::move(done), false);
        return;
    }
    QNetworkReply* reply = manager_->get(updateRequest(url, reachTimeoutMs));
    reply_ = reply;
    // Both handlers share one callback. finish disconnects the reply before calling it, so a
    // second signal never reaches it.
    auto shared = std::make_shared<Done>(std::move(done));
    const auto finish = [this, reply, shared](bool reachable) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        // Cleared before the callback runs, so a transfer started from the callback, as
        // DownloadFile does, keeps its own reply_.
        if (reply_ == reply)
            reply_ = nullptr;
        (*shared)(reachable);
    };
    // The status line is enough: a redirection's status is not final, a 200 is.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, finish] {
        if (statusOf(reply) == 200)
            finish(true);
    });
    connect(reply, &QNetworkReply::finished, this, [reply, finish] {
        finish(reply->error() == QNetworkReply::NoError && statusOf(reply) == 200);
    });
}

void UpdateTransfer::DownloadFile(const QString& address, const QString& localName, Done done)
{
    abandon();
    const QString path = localPath(localName);
    // QFile::copy does not overwrite, so an old file of that name is removed first.
    QFile::remove(path);
    if (QFileInfo(address).isFile()) {
        const bool copied = QFile::copy(address, path);
        if (copied) {
            // A copy has no stream, so one progress signal reports the full size as both received
            // and total.
            const qint64 size = QFileInfo(path).size();
            emit progress(size, size);
        }
        finishLater(std::move(done), copied);
        return;
    }
    IsReachable(address, [this, address, path, done = std::move(done)](bool reachable) mutable {
        if (!reachable) {
            done(false);
            return;
        }
        download(address, path, std::move(done));
    });
}

void UpdateTransfer::download(const QString& address, const QString& path, Done done)
{
    file_ = new QFile(path);
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete file_;
        file_ = nullptr;
        finishLater(std::move(done), false);
        return;
    }
    QNetworkReply* reply = manager_->get(updateRequest(QUrl(address, QUrl::StrictMode), stallTimeoutMs));
    reply_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const QByteArray bytes = reply->readAll();
        if (file_ && file_->write(bytes) != bytes.size())
            reply->abort(); // a full disk ends the download as a failure
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Qt reports an unknown total as -1, which is passed on as 0.
        emit progress(received, total > 0 ? total : 0);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->disconnect(this);
        reply->deleteLater();
        reply_ = nullptr;
        // A 404 or any other status counts as a failure, even though no network error occurred.
        bool ok = reply->error() == QNetworkReply::NoError && statusOf(reply) == 200 && file_ != nullptr;
        if (ok) {
            const QByteArray rest = reply->readAll();
            // The last buffered bytes are written, and the flush and the close must also succeed,
            // so a disk that fills at the very end is still caught.
            ok = file_->write(rest) == rest.size() && file_->flush();
            file_->close();
            ok = ok && file_->error() == QFileDevice::NoError;
        }
        if (file_) {
            // On failure the partial file is removed. Either way file_ is released before done, so
            // done may start another transfer.
            if (!ok)
                file_->remove();
            delete file_;
            file_ = nullptr;
        }
        done(ok);
    });
}

} // namespace kelvo
