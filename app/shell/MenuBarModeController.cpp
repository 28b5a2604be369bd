// SPDX-License-Identifier: GPL-3.0-or-later
#include "MenuBarModeController.h"

#include "AttachedPanelWindow.h"
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "KaloWidget.h"
#include "MenuBarContentView.h"
#include "PanelPlacement.h"
#include "TextMomentaryButton.h"
#include "TrayAnchor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "ImageMomentaryButton.h"

namespace
{

const QSizeF textContainerInset(17, 16);
constexpr int placePollMs = 25;
constexpr double resultRightOffset = 12;

QScreen* screenOf(const std::optional<QRect>& icon)
{
    QScreen* screen = icon ? QGuiApplication::screenAt(icon->center()) : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

MenuBarModeController::MenuBarModeController(QObject* parent) : QObject(parent) {}

MenuBarModeController::~MenuBarModeController() = default;

KaloWidget* MenuBarModeController::widget()
{
    window();
    return m_widget;
}

MenuBarContentView* MenuBarModeController::contentView()
{
    window();
    return m_contentView;
}

AttachedPanelWindow* MenuBarModeController::window()
{
    if (!m_window)
        _buildWindow();
    return m_window.get();
}

void MenuBarModeController::_buildWindow()
{
    m_widget = new KaloWidget;
    CalculatorView* calculator = m_widget->view();
    calculator->setTextContainerInset(textContainerInset);
    calculator->setResultRightOffset(resultRightOffset);
    m_contentView = new MenuBarContentView(m_widget);
    m_contentView->dockModeButton()->setAction(
        [this](ImageMomentaryButton*) { dockModeButtonClicked(); });
    m_contentView->preferencesButton()->setAction(
        [this](ImageMomentaryButton*) { preferencesButtonClicked(); });
    m_contentView->quitButton()->setAction([this](TextMomentaryButton*) { quitButtonClicked(); });
    m_window = std::make_unique<AttachedPanelWindow>(m_contentView);
    m_window->setCloseRequest([this] { resign(); });
    setKaloPalette(m_palette);
    _place();
}

void MenuBarModeController::setKaloPalette(const KaloPalette* palette)
{
    m_palette = palette;
    if (!m_window)
        return;
    m_window->setKaloPalette(palette);
    m_contentView->setKaloPalette(palette);
    m_widget->view()->setKaloPalette(palette);
}

void MenuBarModeController::_place()
{
    const std::optional<QRect> icon = m_trayAnchor ? m_trayAnchor->statusItemView() : std::nullopt;
    const QScreen* screen = screenOf(icon);
    const QRect frame = screen ? screen->geometry() : QRect();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    m_window->setPlacement(PanelPlacement::place(icon, frame, available, m_contentView->size()));
}

bool MenuBarModeController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

void MenuBarModeController::startMode()
{
    auto menu = std::make_unique<QMenu>(tr("Menu"));
    menu->addAction(tr("Switch to dock"), this, [this] { dockModeButtonClicked(); });
    const QIcon image(QStringLiteral(":/images/traylogo.svg"));
    m_trayAnchor = std::make_unique<TrayAnchor>(
        image, std::move(menu), [this](bool leftClick) { _statusItemClicked(leftClick); });
    contentView();
    // Another program taking the focus hides the panel, as a click outside it does.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    resign();
            });
}

void MenuBarModeController::showWindow()
{
    AttachedPanelWindow* panel = window();
    if (!panel->isVisible())
        _place();
    panel->show();
    panel->raise();
    panel->activateWindow();
    widget()->view()->calcTextView()->setFocus();
}

void MenuBarModeController::showWindowWhenPlaced(int patienceMs)
{
    const std::optional<QRect> initial =
        m_trayAnchor ? m_trayAnchor->statusItemView() : std::nullopt;
    // A tray that reports no place (a StatusNotifierItem host) will not report one later.
    if (!initial || !m_trayAnchor->statusItem()) {
        showWindow();
        return;
    }
    auto* poll = new QTimer(this);
    poll->setInterval(placePollMs);
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, this, [this, poll, initial, waited, patienceMs] {
        if (m_trayAnchor->statusItemView() == initial && !waited.hasExpired(patienceMs))
            return;
        poll->deleteLater();
        poll->stop();
        showWindow();
    });
    poll->start();
}

void MenuBarModeController::layoutContent()
{
    AttachedPanelWindow* panel = window();
    if (panel->isVisible())
        return;
    // Showing sends the size to every child, which is what lays the text out; nothing shows.
    const bool offScreen = panel->testAttribute(Qt::WA_DontShowOnScreen);
    panel->setAttribute(Qt::WA_DontShowOnScreen, true);
    panel->show();
    panel->hide();
    panel->setAttribute(Qt::WA_DontShowOnScreen, offScreen);
}

void MenuBarModeController::activate()
{
    if (isWindowVisible())
        _hide();
    else
        showWindow();
}

void MenuBarModeController::resign()
{
    _hide();
}

void MenuBarModeController::dockModeButtonClicked()
{
    if (m_switchToDockModeRequestBlock)
        m_switchToDockModeRequestBlock();
}

void MenuBarModeController::preferencesButtonClicked()
{
    if (m_preferencesButtonPressedBlock)
        m_preferencesButtonPressedBlock();
}

void MenuBarModeController::quitButtonClicked()
{
    if (m_quitRequestBlock)
        m_quitRequestBlock();
    else
        QCoreApplication::quit();
}

void MenuBarModeController::_statusItemClicked(bool leftClick)
{
    if (leftClick)
        activate();
    else
        resign();
}

void MenuBarModeController::_hide()
{
    if (m_window)
        m_window->hide();
}
