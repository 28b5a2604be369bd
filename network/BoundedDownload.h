// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QTimer;

// What came of one download.
struct DownloadResult {
    enum Status {
        Succeeded,
        Refused,        // not an http or https address
        NetworkError,   // no connection, a TLS failure, too many redirects, ...
        HttpError,      // the final answer's status is not 2xx
        TooLarge,       // more than the size limit, announced or sent
        TimedOut,       // not complete within the deadline
        UnsafeRedirect, // a redirect to another scheme, down to http, or away with credentials
    };

    Status status = NetworkError;
    // Only when the download succeeded.
    QByteArray data;
    // The final answer's HTTP status, where one came.
    int httpStatus = 0;
    // Qt's words for a network error; they may name the host, so log them, never show them.
    QString networkError;

    bool succeeded() const { return status == Succeeded; }
    // One line in English, for the log.
    QString description() const;
};

// One HTTP request at a time whose answer is held to a size and a wall-clock deadline,
// whatever the server does: chunked or compressed bodies, a false Content-Length, a drip of
// bytes or none at all. The connection is read through a small buffer, so memory stays near
// the size limit, and a download that breaks a limit is torn down with its connection (each
// download has a network access manager of its own, gone with it).
//
// Only http and https addresses are fetched. A redirect may lead from http to https but never
// down to http or to another scheme, and a request that carries credentials (an Authorization
// header) follows no redirect to another origin. No cookies are sent or kept, nothing is
// cached, and the answer is never compressed, so its size is the size that arrives. A download
// may also be kept to its origin altogether.
class BoundedDownload : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const DownloadResult& result)>;

    static constexpr qint64 defaultMaximumSize = 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    explicit BoundedDownload(QObject* parent = nullptr);
    // A running download is abandoned: its completion is never called.
    ~BoundedDownload() override;

    qint64 maximumSize() const { return m_maximumSize; }
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // Whether a redirect may lead to another origin (scheme, host and port) even without
    // credentials; true unless set. A download that only one site may answer sets false.
    bool followsRedirectsAcrossOrigins() const { return m_acrossOrigins; }
    void setFollowsRedirectsAcrossOrigins(bool follows) { m_acrossOrigins = follows; }

    // Starts a GET, or a POST of `body`. Must not be called while running(). The completion
    // runs once, from the event loop, never inside this call, and may delete this object.
    void get(const QNetworkRequest& request, Completion completion);
    void post(const QNetworkRequest& request, const QByteArray& body, Completion completion);
    // Ends a running download at once, with its connection; its completion is never called.
    void abandon();

    bool running() const { return m_completion != nullptr; }

private:
    void _start(QNetworkRequest request, const std::optional<QByteArray>& body,
                Completion completion);
    void _onRedirected(const QUrl& target);
    void _onMetaDataChanged();
    void _onReadyRead();
    void _onFinished();
    void _finish(DownloadResult result);
    void _tearDown();

    qint64 m_maximumSize = defaultMaximumSize;
    std::chrono::milliseconds m_timeout = defaultTimeout;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_deadline = nullptr;
    Completion m_completion;
    QUrl m_origin;
    QUrl m_current;
    bool m_carriesCredentials = false;
    bool m_acrossOrigins = true;
    QByteArray m_data;
    // Bumped by every start and end, so that a completion queued for an earlier download
    // never reaches a later one.
    quint64 m_generation = 0;
};
