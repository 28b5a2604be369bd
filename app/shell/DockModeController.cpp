// SPDX-License-Identifier: GPL-3.0-or-later
#include "DockModeController.h"

#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "ImageMomentaryButton.h"
#include "KaloTranslations.h"
#include "KaloWidget.h"
#include "TintImageWithColor.h"
#include "TitleBarWindow.h"
#include "UserDefaults.h"
#include "WelcomeWindowController.h"
#include "WindowFrame.h"
#include "WindowPlacement.h"
#include "WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

namespace
{

Q_LOGGING_CATEGORY(lcDock, "kalo.dock")

const QString frameKey = QStringLiteral("mainwindow");
constexpr int borderWidth = 1;
constexpr int buttonSide = 14;
constexpr int buttonRightMargin = 10;
constexpr int buttonTop = 4;

// An SVG drawn at twice its size, so it stays sharp on a doubled screen.
QImage imageResource(const QString& name, const QSize& size)
{
    QImageReader reader(QStringLiteral(":/images/%1.svg").arg(name));
    reader.setScaledSize(size * 2);
    QImage image = reader.read();
    if (image.isNull())
        qCWarning(lcDock, "Can't read the image %s: %s", qUtf8Printable(name),
                  qUtf8Printable(reader.errorString()));
    image.setDevicePixelRatio(2);
    return image;
}

} // namespace

DockModeController::DockModeController(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
}

DockModeController::~DockModeController() = default;

KaloWidget* DockModeController::widget()
{
    window();
    return m_widget;
}

WelcomeWindowController* DockModeController::welcomeWindowController()
{
    if (!m_welcomeWindowController) {
        m_welcomeWindowController =
            std::make_unique<WelcomeWindowController>(window(), titleBarHeight + borderWidth);
        m_welcomeWindowController->setKaloPalette(m_colors.palette());
        if (m_mainMenu)
            m_welcomeWindowController->setActions(m_mainMenu->actions());
    }
    return m_welcomeWindowController.get();
}

TitleBarWindow* DockModeController::window()
{
    if (!m_window)
        _buildWindow();
    return m_window.get();
}

QRect DockModeController::initialFrame(const QRect& screen)
{
    const QPoint content(screen.x() + int(screen.width() * 0.5 - contentSize.width() / 2),
                         screen.y() + int(screen.height() * 0.5 - contentSize.height() / 2));
    return QRect(content.x() - borderWidth, content.y() - titleBarHeight - borderWidth,
                 contentSize.width() + 2 * borderWidth,
                 contentSize.height() + titleBarHeight + 2 * borderWidth);
}

void DockModeController::_buildWindow()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    QRect frame = initialFrame(primary ? primary->geometry() : QRect());

    m_window = std::make_unique<TitleBarWindow>();
    m_window->setMinimumSize(minimumSize);
    m_window->setAutoFillBackground(true);
    m_window->setWindowTitle(QStringLiteral("Kalo"));
    m_window->setTitleBarHeight(titleBarHeight);

    // A frame saved by an earlier run wins, brought back onto a screen if it lies off them.
    if (const std::optional<QRect> saved =
            WindowFrame::frameFromString(m_defaults.stringForKey(frameKey))) {
        QList<QRect> screens;
        for (QScreen* screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        frame = WindowFrame::frameOnScreens(*saved, screens, minimumSize);
    }
    m_window->setGeometry(frame);

    m_arrowImage = imageResource(QStringLiteral("uparrow"), QSize(buttonSide, buttonSide));
    m_goMenuBarButton = new ImageMomentaryButton(QRect(0, buttonTop, buttonSide, buttonSide),
                                                 m_window->titleBarView());
    m_goMenuBarButton->setToolTip(tr("Menu-bar mode"));
    m_goMenuBarButton->setAccessibleName(tr("Switch to menu bar"));
    m_goMenuBarButton->setAction([this](ImageMomentaryButton*) { goMenuBarButtonClicked(); });
    m_window->addRightAnchoredView(m_goMenuBarButton, buttonRightMargin);

    m_widget = new KaloWidget(m_window->contentView());
    CalculatorView* calculator = m_widget->view();
    calculator->setTextContainerInset(QSizeF(24, 24));
    calculator->setResultRightOffset(20);
    auto* layout = new QVBoxLayout(m_window->contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widget);

    m_window->setMayClose([this] { return !m_quitRequestBlock || m_quitRequestBlock(); });
    connect(m_window.get(), &TitleBarWindow::windowWillClose, this,
            &DockModeController::windowWillClose);
    m_window->setButtonLayout(m_buttonLayout);
    connect(m_window.get(), &TitleBarWindow::menuRequested, this, [this](const QPoint& at) {
        WindowPlacement::popUpMenu(m_mainMenu, m_window.get(), at, false);
    });
    if (m_mainMenu)
        m_window->addActions(m_mainMenu->actions());
    setKaloPalette(m_colors.palette());
}

void DockModeController::setMainMenu(QMenu* menu)
{
    m_mainMenu = menu;
    if (m_window && menu)
        m_window->addActions(menu->actions());
    if (m_welcomeWindowController && menu)
        m_welcomeWindowController->setActions(menu->actions());
}

void DockModeController::setButtonLayout(const WindowButtonLayout& layout)
{
    m_buttonLayout = layout;
    if (m_window)
        m_window->setButtonLayout(layout);
}

void DockModeController::showMainMenu(bool fromKeyboard)
{
    const TitleBarControl* button = window()->menuButton();
    WindowPlacement::popUpMenu(m_mainMenu, m_window.get(),
                               button->mapToGlobal(QPoint(0, button->height())), fromKeyboard);
}

void DockModeController::setKaloPalette(const KaloPalette* palette)
{
    m_colors.follow(palette, this, [this] { _applyColors(); });
    if (!m_window)
        return;
    m_window->setKaloPalette(palette);
    m_widget->view()->setKaloPalette(palette);
    if (m_welcomeWindowController)
        m_welcomeWindowController->setKaloPalette(palette);
}

void DockModeController::_applyColors()
{
    if (!m_window)
        return;
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, m_colors.color(KaloPalette::WindowBackground));
    m_window->setPalette(palette);
    m_goMenuBarButton->setDefaultImage(
        tintImageWithColor(m_arrowImage, m_colors.color(KaloPalette::TitleBarArrow)));
    m_goMenuBarButton->setDisabledImage(
        tintImageWithColor(m_arrowImage, m_colors.color(KaloPalette::TitleBarArrowDisabled)));
}

void DockModeController::startMode()
{
    TitleBarWindow* shown = window();
    shown->show();
    shown->raise();
    shown->activateWindow();
    widget()->view()->calcTextView()->setFocus();
}

void DockModeController::activate()
{
    if (m_window && m_window->isMinimized())
        m_window->showNormal();
    startMode();
}

void DockModeController::showSampleText()
{
    QFile sample(KaloTranslations::localizedResourcePath(QStringLiteral(":/Sample.txt")));
    if (!sample.open(QIODevice::ReadOnly)) {
        qCWarning(lcDock, "Can't read the sample text");
        return;
    }
    CalculatorView* calculator = widget()->view();
    calculator->setText(QString::fromUtf8(sample.readAll()));
    // A new reader starts at the top.
    calculator->setCursorLocation(0);
}

void DockModeController::showWelcome()
{
    welcomeWindowController()->beginSheet();
}

void DockModeController::goMenuBarButtonClicked()
{
    if (m_switchToMenuBarModeRequestBlock)
        m_switchToMenuBarModeRequestBlock();
}

void DockModeController::saveFrame()
{
    if (!m_window || m_window->isMinimized())
        return;
    // A zoomed window keeps the frame it goes back to.
    QRect frame = m_window->unzoomedFrame();
    // Where the desktop alone places windows, Kalo never learns its place: the one saved on
    // another session stays for that session.
    if (!WindowSystem::windowsKnowTheirPlace()) {
        const std::optional<QRect> saved =
            WindowFrame::frameFromString(m_defaults.stringForKey(frameKey));
        const QScreen* primary = QGuiApplication::primaryScreen();
        frame.moveTopLeft(saved ? saved->topLeft()
                                : initialFrame(primary ? primary->geometry() : QRect()).topLeft());
    }
    if (frame.isValid())
        m_defaults.setObject(WindowFrame::stringFromFrame(frame), frameKey);
}

void DockModeController::windowWillClose()
{
    saveFrame();
    QApplication::quit();
}
