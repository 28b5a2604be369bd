// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpWindow.h"

#include "KaloTranslations.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace
{

Q_LOGGING_CATEGORY(lcHelp, "kalo.app")

const QString pageName = QStringLiteral("Help.html");

} // namespace

HelpWindow::HelpWindow(const QString& pagePath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_textView(new QTextBrowser(this)),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setWindowTitle(tr("Kalo Help"));
    resize(640, 720);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->document()->setDocumentMargin(16);
    // Every click comes to us: the browser itself would load whatever a link names.
    m_textView->setOpenLinks(false);
    connect(m_textView, &QTextBrowser::anchorClicked, this, &HelpWindow::_linkClicked);

    QFile page(pagePath);
    if (page.open(QIODevice::ReadOnly)) {
        m_html = QString::fromUtf8(page.readAll());
    } else {
        qCWarning(lcHelp, "Can't read the help page %s", qUtf8Printable(pagePath));
        m_textView->setPlainText(tr("The help page is missing: %1").arg(pagePath));
    }
    setKaloPalette(nullptr);
}

QString HelpWindow::defaultPagePath(const QLocale& locale)
{
    const QString programDirectory = QCoreApplication::applicationDirPath();
    QDir directory(QDir(programDirectory).filePath(QStringLiteral(KALO_HELP_FROM_BIN)));
    // Only kalo in the build tree reads the pages beside the sources: an installed kalo that
    // misses its own must say so.
    if (!directory.exists(pageName) &&
        QFileInfo(programDirectory).canonicalFilePath() ==
            QFileInfo(QStringLiteral(KALO_BUILD_APP_DIR)).canonicalFilePath())
        directory.setPath(QStringLiteral(KALO_SOURCE_HELP_DIR));
    return KaloTranslations::localizedResourcePath(QDir::cleanPath(directory.filePath(pageName)),
                                                   locale);
}

void HelpWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

void HelpWindow::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] { _applyColors(); });
}

void HelpWindow::_applyColors()
{
    QPalette palette = m_textView->palette();
    palette.setColor(QPalette::Base, m_colors.color(KaloPalette::HelpBackground));
    palette.setColor(QPalette::Text, m_colors.color(KaloPalette::HelpText));
    palette.setColor(QPalette::Link, m_colors.color(KaloPalette::HelpLink));
    m_textView->setPalette(palette);
    if (m_html.isEmpty())
        return;
    // The page's links take their colour when the page is read, so it is read again, where the
    // reader was.
    m_textView->document()->setDefaultStyleSheet(
        QStringLiteral("body { color: %1; } a { color: %2; }")
            .arg(m_colors.color(KaloPalette::HelpText).name(),
                 m_colors.color(KaloPalette::HelpLink).name()));
    const int position = m_textView->verticalScrollBar()->value();
    m_textView->setHtml(m_html);
    m_textView->verticalScrollBar()->setValue(position);
}

void HelpWindow::_linkClicked(const QUrl& url)
{
    if (url.isRelative() && url.path().isEmpty()) {
        m_textView->scrollToAnchor(url.fragment());
        return;
    }
    if (!WebAddress::isWebAddress(url)) {
        qCWarning(lcHelp, "Not following the link %s: only http and https addresses are opened",
                  qUtf8Printable(url.toString()));
        return;
    }
    if (m_opener && !m_opener(url))
        qCWarning(lcHelp, "Can't open %s", qUtf8Printable(url.toString()));
}
