#include "AppDelegate.h"

#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"
#include "MainSingleController.h"

#include <QVBoxLayout>
#include <QWidget>

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {}

// The window holds the view; the widget, with its engine, goes after it.
AppDelegate::~AppDelegate()
{
    m_window.reset();
    m_widget.reset();
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_mainSingleController = std::make_unique<MainSingleController>();
    m_mainSingleController->start();

    m_widget = std::make_unique<KaloWidget>();
    m_widget->setTextContainerInset(QSizeF(24, 24));
    m_widget->setResultRightOffset(20);
    m_widget->setParagraphSpacingK(0.5f);
    m_widget->setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    m_widget->setMaximumFractionDigits(2);

    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("Kalo"));
    m_window->resize(460, 400);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widget->view());
    m_window->show();
    // The result column's width is clamped to the view's, which it has once shown.
    m_mainSingleController->setWidget(m_widget.get());
    m_widget->view()->calcTextView()->setFocus();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_mainSingleController)
        m_mainSingleController->stop();
}

void AppDelegate::commitData()
{
    if (m_mainSingleController)
        m_mainSingleController->commitData();
}
