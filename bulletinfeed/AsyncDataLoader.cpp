// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncDataLoader.h"

#include "BoundedDownload.h"
#include "WebAddress.h"

#include <QNetworkRequest>

AsyncDataLoader::AsyncDataLoader(QObject* parent)
    : QObject(parent), m_download(new BoundedDownload(this))
{
    m_download->setMaximumSize(maximumSize);
}

AsyncDataLoader::~AsyncDataLoader() = default;

std::chrono::milliseconds AsyncDataLoader::timeout() const
{
    return m_download->timeout();
}

void AsyncDataLoader::setTimeout(std::chrono::milliseconds timeout)
{
    m_download->setTimeout(timeout);
}

void AsyncDataLoader::dataFromURL(const QUrl& url, Block block)
{
    if (m_loading) {
        if (block)
            block(std::nullopt, std::nullopt);
        return;
    }
    if (!WebAddress::isWebAddress(url)) {
        if (block)
            block(std::nullopt, QStringLiteral("Only http and https addresses are fetched"));
        return;
    }

    // Only after setLoading(false) in the middle of a download: that one is given up.
    if (m_download->running())
        m_download->abandon();
    m_loading = true;
    m_download->get(QNetworkRequest(url),
                    [this, block = std::move(block)](const DownloadResult& result) {
                        // Idle again before the completion runs, so that it may start the next
                        // download.
                        m_loading = false;
                        if (!block)
                            return;
                        if (result.succeeded())
                            block(result.data, std::nullopt);
                        else
                            block(std::nullopt, result.description());
                    });
}
