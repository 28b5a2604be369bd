// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoundedDownload.h"

#include "WebAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace
{

constexpr int maximumRedirects = 5;
// What the connection may hold that nobody has read: Qt stops reading the socket when it is
// full, so a server cannot push more than this past the size limit.
constexpr qint64 readBufferSize = 64 * 1024;

bool isDowngrade(const QUrl& from, const QUrl& to)
{
    return from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https");
}

} // namespace

QString DownloadResult::description() const
{
    switch (status) {
    case Succeeded:
        return QStringLiteral("Downloaded %1 bytes").arg(data.size());
    case Refused:
        return QStringLiteral("Only http and https addresses are fetched");
    case NetworkError:
        return networkError;
    case HttpError:
        return QStringLiteral("HTTP status %1").arg(httpStatus);
    case TooLarge:
        return QStringLiteral("Response larger than the limit");
    case TimedOut:
        return QStringLiteral("Timed out");
    case UnsafeRedirect:
        return QStringLiteral("Redirected to an address that is not followed");
    }
    return QString();
}

BoundedDownload::BoundedDownload(QObject* parent) : QObject(parent), m_deadline(new QTimer(this))
{
    // A deadline for the whole download: a transfer timeout alone would let a server that
    // drips bytes keep it running for ever.
    m_deadline->setSingleShot(true);
    m_deadline->setTimerType(Qt::PreciseTimer);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        DownloadResult result;
        result.status = DownloadResult::TimedOut;
        _finish(result);
    });
}

BoundedDownload::~BoundedDownload()
{
    abandon();
}

void BoundedDownload::get(const QNetworkRequest& request, Completion completion)
{
    _start(request, std::nullopt, std::move(completion));
}

void BoundedDownload::post(const QNetworkRequest& request, const QByteArray& body,
                           Completion completion)
{
    _start(request, body, std::move(completion));
}

void BoundedDownload::abandon()
{
    ++m_generation;
    m_completion = nullptr;
    _tearDown();
}

void BoundedDownload::_start(QNetworkRequest request, const std::optional<QByteArray>& body,
                             Completion completion)
{
    Q_ASSERT(!running());
    ++m_generation;
    // Never empty while running, whatever the caller passed.
    m_completion = completion ? std::move(completion) : [](const DownloadResult&) {};
    m_data.clear();
    m_origin = m_current = request.url();
    if (!WebAddress::isWebAddress(m_origin)) {
        DownloadResult refused;
        refused.status = DownloadResult::Refused;
        _finish(refused);
        return;
    }
    m_carriesCredentials = request.hasRawHeader("Authorization");

    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // HTTP/2 multiplexes streams over a connection that Qt keeps reading; one stream per
    // connection keeps the teardown simple and complete.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Asking for no compression also keeps Qt from inflating whatever a server sends anyway:
    // a few kilobytes of gzip can stand for gigabytes.
    request.setRawHeader("Accept-Encoding", "identity");

    m_manager = new QNetworkAccessManager(this);
    m_reply = body ? m_manager->post(request, *body) : m_manager->get(request);
    m_reply->setReadBufferSize(readBufferSize);
    connect(m_reply, &QNetworkReply::redirected, this, &BoundedDownload::_onRedirected);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedDownload::_onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedDownload::_onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedDownload::_onFinished);
    m_deadline->start(m_timeout);
}

void BoundedDownload::_onRedirected(const QUrl& target)
{
    const bool allowed =
        WebAddress::isWebAddress(target) && !isDowngrade(m_current, target) &&
        ((m_acrossOrigins && !m_carriesCredentials) || WebAddress::isSameOrigin(m_origin, target));
    if (!allowed) {
        DownloadResult result;
        result.status = DownloadResult::UnsafeRedirect;
        _finish(result);
        return;
    }
    m_current = target;
    emit m_reply->redirectAllowed();
}

void BoundedDownload::_onMetaDataChanged()
{
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maximumSize) {
        DownloadResult result;
        result.status = DownloadResult::TooLarge;
        _finish(result);
    }
}

void BoundedDownload::_onReadyRead()
{
    // One byte more than allowed tells that the answer is too large.
    m_data += m_reply->read(m_maximumSize + 1 - m_data.size());
    if (m_data.size() > m_maximumSize) {
        DownloadResult result;
        result.status = DownloadResult::TooLarge;
        _finish(result);
    }
}

void BoundedDownload::_onFinished()
{
    DownloadResult result;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.httpStatus = status.toInt();
    if (status.isValid() && (result.httpStatus < 200 || result.httpStatus > 299)) {
        // Also what is left when the redirect limit stops a chain of redirects.
        result.status = DownloadResult::HttpError;
    } else if (m_reply->error() != QNetworkReply::NoError) {
        result.networkError = m_reply->errorString();
    } else {
        _onReadyRead();
        if (!m_reply)
            return; // too large: already finished
        result.status = DownloadResult::Succeeded;
        result.data = std::exchange(m_data, QByteArray());
    }
    _finish(result);
}

void BoundedDownload::_finish(DownloadResult result)
{
    _tearDown();
    m_data.clear();
    // From the event loop: the caller may be inside one of the reply's signals, and the
    // completion may delete this object.
    QTimer::singleShot(0, [self = QPointer<BoundedDownload>(this), generation = m_generation,
                           result = std::move(result)] {
        if (!self || self->m_generation != generation)
            return;
        const Completion completion = std::exchange(self->m_completion, nullptr);
        completion(result);
    });
}

void BoundedDownload::_tearDown()
{
    m_deadline->stop();
    if (m_reply) {
        m_reply->disconnect(this);
        // Closes the connection; with the small read buffer nothing more is read from it.
        m_reply->abort();
        m_reply = nullptr;
    }
    if (m_manager) {
        // Later, as we may be inside a signal of its reply; its connections go with it.
        m_manager->deleteLater();
        m_manager = nullptr;
    }
}
