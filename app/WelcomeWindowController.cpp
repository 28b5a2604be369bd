// SPDX-License-Identifier: GPL-3.0-or-later
#include "WelcomeWindowController.h"

#include "KaloTranslations.h"
#include "ui_WelcomeWindow.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

// The width the sheet takes where its window leaves room for it.
constexpr int sheetWidth = 420;

} // namespace

WelcomeWindowController::WelcomeWindowController(QWidget* parentWindow, int titleBarHeight,
                                                 const QLocale& locale, QObject* parent)
    : QObject(parent), m_sheetParent(parentWindow), m_titleBarHeight(titleBarHeight),
      m_locale(locale)
{
}

WelcomeWindowController::~WelcomeWindowController() = default;

QDialog* WelcomeWindowController::window()
{
    if (!m_window) {
        m_ui = std::make_unique<Ui::WelcomeWindow>();
        // A sheet has no title bar of its own: it hangs from its window's.
        m_window = new QDialog(m_sheetParent, Qt::Dialog | Qt::FramelessWindowHint);
        m_ui->setupUi(m_window);
        connect(m_ui->continueButton, &QPushButton::clicked, this,
                &WelcomeWindowController::continueButtonClicked);
        _windowDidLoad();
    }
    return m_window;
}

QTextBrowser* WelcomeWindowController::textView()
{
    window();
    return m_ui->textView;
}

void WelcomeWindowController::_windowDidLoad()
{
    QFile welcome(
        KaloTranslations::localizedResourcePath(QStringLiteral(":/Welcome.html"), m_locale));
    if (welcome.open(QIODevice::ReadOnly))
        m_ui->textView->setHtml(QString::fromUtf8(welcome.readAll()));
}

void WelcomeWindowController::beginSheet()
{
    QDialog* sheet = window();
    if (!m_sheetParent)
        return;
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setStyleSheet(QStringLiteral(
        "QDialog { background: white; border: 1px solid #b4b4b4; border-top: none; }"));
    m_sheetParent->installEventFilter(this);
    _placeSheet();
    sheet->open();
    m_ui->continueButton->setFocus();
}

void WelcomeWindowController::_placeSheet()
{
    if (!m_window || !m_sheetParent)
        return;
    const QRect frame = m_sheetParent->geometry();
    const int width = std::min(sheetWidth, frame.width() - 20);
    const int top = frame.y() + m_titleBarHeight;

    // As tall as the text at that width, in every language; only a screen too short for it
    // leaves the text a scroll bar.
    const QMargins margins = m_ui->layout->contentsMargins();
    QTextBrowser* text = m_ui->textView;
    const int frameWidth = 2 * text->frameWidth();
    // Laid out apart: the text view lays its own document out at its current width.
    const std::unique_ptr<QTextDocument> document(text->document()->clone());
    document->setTextWidth(width - margins.left() - margins.right() - frameWidth);
    const int textHeight = int(std::ceil(document->size().height())) + frameWidth;
    int height = margins.top() + textHeight + m_ui->layout->spacing() +
                 m_ui->buttons->sizeHint().height() + margins.bottom();
    if (const QScreen* screen = m_sheetParent->screen())
        height = std::min(height, screen->availableGeometry().bottom() + 1 - top);
    m_window->setFixedSize(width, height);
    m_window->move(frame.x() + (frame.width() - width) / 2, top);
}

bool WelcomeWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheetParent &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        _placeSheet();
    return QObject::eventFilter(watched, event);
}

void WelcomeWindowController::continueButtonClicked()
{
    if (m_window)
        m_window->close();
    // Typing goes on in the calculator.
    if (m_sheetParent)
        m_sheetParent->activateWindow();
}
