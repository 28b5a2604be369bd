// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncDataLoader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace
{

constexpr int maximumRedirects = 5;

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

AsyncDataLoader::AsyncDataLoader(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_deadline(new QTimer(this))
{
    // A deadline for the whole download: a transfer timeout alone would let a server that
    // trickles bytes keep the loader busy for ever.
    m_deadline->setSingleShot(true);
}

AsyncDataLoader::~AsyncDataLoader()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void AsyncDataLoader::dataFromURL(const QUrl& url, Block block)
{
    if (m_loading) {
        if (block)
            block(std::nullopt, std::nullopt);
        return;
    }
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty()) {
        if (block)
            block(std::nullopt, QStringLiteral("Only http and https addresses are fetched"));
        return;
    }

    m_loading = true;
    m_block = std::move(block);
    m_data.clear();
    m_failure.clear();

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    // The feed needs no state: send no cookies and keep none.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    const QString scheme = url.scheme();

    auto fail = [this, reply](const QString& why) {
        if (m_failure.isEmpty())
            m_failure = why;
        reply->abort();
    };
    connect(reply, &QNetworkReply::redirected, this, [reply, scheme, fail](const QUrl& target) {
        // An https feed must not be fetched over http, nor any feed from a file or elsewhere.
        if (target.scheme() != scheme)
            fail(QStringLiteral("Redirected to another scheme"));
        else
            emit reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, fail]() {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumSize)
            fail(QStringLiteral("Response larger than the limit"));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, fail]() {
        m_data += reply->readAll();
        if (m_data.size() > maximumSize)
            fail(QStringLiteral("Response larger than the limit"));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { finish(reply); });

    connect(m_deadline, &QTimer::timeout, reply, [fail]() { fail(QStringLiteral("Timed out")); });
    m_deadline->start(m_timeout);
}

void AsyncDataLoader::finish(QNetworkReply* reply)
{
    m_deadline->stop();
    m_deadline->disconnect(reply);
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;

    std::optional<QByteArray> data;
    std::optional<QString> error;
    if (!m_failure.isEmpty()) {
        error = m_failure;
    } else if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else if (const int status =
                   reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
               status < 200 || status > 299) {
        // Also what is left when the redirect limit stops a chain of redirects.
        error = QStringLiteral("HTTP status %1").arg(status);
    } else {
        m_data += reply->readAll();
        if (m_data.size() > maximumSize)
            error = QStringLiteral("Response larger than the limit");
        else
            data = m_data;
    }
    m_data.clear();
    m_failure.clear();

    // Idle again before the completion runs, so that it may start the next download.
    m_loading = false;
    Block block = std::move(m_block);
    m_block = nullptr;
    if (block)
        block(data, error);
}
