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
        // However the sheet ends (Continue, Escape), typing goes on in the calculator.
        connect(m_window, &QDialog::finished, this, [this] {
            if (m_sheetParent)
                m_sheetParent->activateWindow();
        });
        m_window->addActions(m_actions);
        _windowDidLoad();
        _applyColors();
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
    m_sheetParent->installEventFilter(this);
    _placeSheet();
    sheet->open();
    m_ui->continueButton->setFocus();
}

void WelcomeWindowController::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] { _applyColors(); });
}

void WelcomeWindowController::setActions(const QList<QAction*>& actions)
{
    if (m_window) {
        for (QAction* action : std::as_const(m_actions))
            m_window->removeAction(action);
        m_window->addActions(actions);
    }
    m_actions = actions;
}

void WelcomeWindowController::_applyColors()
{
    if (!m_window)
        return;
    // One style sheet for the sheet and its text: a palette set beside it would be undone
    // whenever the style sheet changes.
    m_window->setStyleSheet(
        QStringLiteral("QDialog { background: %1; border: 1px solid %2; border-top: none; }"
                       " QTextBrowser { background: %1; color: %3; }")
            .arg(m_colors.color(KaloPalette::SheetBackground).name(),
                 m_colors.color(KaloPalette::SheetBorder).name(),
                 m_colors.color(KaloPalette::SheetText).name()));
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
}
