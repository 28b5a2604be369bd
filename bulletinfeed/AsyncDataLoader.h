// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Downloads one address at a time without blocking the thread it lives on; the completion
// runs on that thread. Only http and https are fetched. A download fails when it takes longer
// than timeout(), when the response exceeds maximumSize bytes, when it ends in an HTTP error,
// or when a redirect leads to another scheme.
class BULLETINFEED_EXPORT AsyncDataLoader : public QObject
{
    Q_OBJECT

public:
    // Either may be absent: both are while another download runs.
    using Block = std::function<void(const std::optional<QByteArray>& data,
                                     const std::optional<QString>& error)>;

    static constexpr qint64 maximumSize = 1024 * 1024;
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    explicit AsyncDataLoader(QObject* parent = nullptr);
    // A download still running is abandoned; its completion is never called.
    ~AsyncDataLoader() override;

    // While loading(), calls block at once with neither data nor error and starts nothing. An
    // address that is not http or https is answered at once with an error.
    void dataFromURL(const QUrl& url, Block block);

    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    void finish(QNetworkReply* reply);

    QNetworkAccessManager* m_manager = nullptr;
    QTimer* m_deadline = nullptr;
    QPointer<QNetworkReply> m_reply;
    Block m_block;
    QByteArray m_data;
    QString m_failure;
    bool m_loading = false;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};
