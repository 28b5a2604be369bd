// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class BoundedDownload;

// Downloads one address at a time without blocking the thread it lives on; the completion
// runs on that thread. The download is a BoundedDownload: only http and https, at most
// maximumSize bytes, within timeout() from start to end, no unsafe redirect.
class BULLETINFEED_EXPORT AsyncDataLoader : public QObject
{
    Q_OBJECT

public:
    // Either may be absent: both are while another download runs.
    using Block = std::function<void(const std::optional<QByteArray>& data,
                                     const std::optional<QString>& error)>;

    static constexpr qint64 maximumSize = 1024 * 1024;

    explicit AsyncDataLoader(QObject* parent = nullptr);
    // A download still running is abandoned; its completion is never called.
    ~AsyncDataLoader() override;

    // While loading(), calls block at once with neither data nor error and starts nothing. An
    // address that is not http or https is answered at once with an error.
    void dataFromURL(const QUrl& url, Block block);

    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    std::chrono::milliseconds timeout() const;
    void setTimeout(std::chrono::milliseconds timeout);

private:
    BoundedDownload* m_download = nullptr;
    bool m_loading = false;
};
