// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloPalette.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <functional>

class QTextBrowser;
class QUrl;

// Kalo's own help: the page installed with Kalo, in the user's language, in a window of its
// own, so that it needs neither a browser nor the network. Links within the page move in it;
// links to web pages open in the browser; no other link is followed.
class HelpWindow final : public QWidget
{
    Q_OBJECT
public:
    // Opens a web address, as QDesktopServices::openUrl does.
    using URLOpener = std::function<bool(const QUrl&)>;

    explicit HelpWindow(const QString& pagePath, QWidget* parent = nullptr);

    // The installed page in the locale's language; for kalo in the build tree, the one beside
    // the sources.
    static QString defaultPagePath(const QLocale& locale = QLocale::system());

    // Shows the window, in front.
    void showWindow();
    QTextBrowser* textView() const { return m_textView; }
    void setURLOpener(URLOpener opener) { m_opener = std::move(opener); }
    // The page's background, text and links follow the palette, the light ones without one.
    void setKaloPalette(const KaloPalette* palette);

private:
    void _linkClicked(const QUrl& url);
    void _applyColors();

    QTextBrowser* m_textView;
    // The page as read, kept to be shown again in other colours.
    QString m_html;
    URLOpener m_opener;
    KaloPaletteLink m_colors;
};
