#pragma once
// The two network operations of the update: whether an address answers, and the download of
// an address into the temporary folder. Both run asynchronously on the caller's event loop
// (the modal form's own loop, or the command line's) and report through a callback, exactly
// once; destroying the object abandons a running transfer without calling back.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace kelvo {

class UpdateTransfer : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;

    // Downloads go to `temporaryFolder` (with a trailing separator).
    explicit UpdateTransfer(const QString& temporaryFolder, QObject* parent = nullptr);
    ~UpdateTransfer() override;

    // An HTTP(S) GET with the update's User-Agent; reachable exactly when the answer's status
    // is 200. No connection, no answer within the time-out or any other status: not reachable.
    // The body is not needed: the request ends as soon as the status is known.
    void IsReachable(const QString& address, Done done);

    // Downloads `address` to the temporary folder under `localName`, replacing any file there.
    // An address that is an existing local file is copied without the HTTP test; any other is
    // tested with IsReachable first. A failed download leaves no file behind.
    void DownloadFile(const QString& address, const QString& localName, Done done);

    QString localPath(const QString& localName) const { return temporaryFolder_ + localName; }

    // Time-outs in milliseconds: the reachability test (connection and answer), and the
    // longest a download may go without receiving anything.
    int reachTimeoutMs = 2000;
    int stallTimeoutMs = 30000;

    static constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0)";

signals:
    // Bytes received so far and the announced total (0 when not announced).
    void progress(qint64 received, qint64 total);

private:
    void download(const QString& address, const QString& path, Done done);
    void finishLater(Done done, bool ok);
    void abandon();

    QString temporaryFolder_;
    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QFile* file_ = nullptr;
};

} // namespace kelvo
