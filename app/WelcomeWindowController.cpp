// SPDX-License-Identifier: GPL-3.0-or-later
#include "WelcomeWindowController.h"

#include "KaloTranslations.h"
#include "ui_WelcomeWindow.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QTextBrowser>

WelcomeWindowController::WelcomeWindowController(QWidget* parentWindow, int titleBarHeight,
                                                 QObject* parent)
    : QObject(parent), m_sheetParent(parentWindow), m_titleBarHeight(titleBarHeight)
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
    QFile welcome(KaloTranslations::localizedResourcePath(QStringLiteral(":/Welcome.html")));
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
    const int width = std::min(m_window->width(), frame.width() - 20);
    m_window->resize(width, m_window->height());
    m_window->move(frame.x() + (frame.width() - width) / 2, frame.y() + m_titleBarHeight);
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
