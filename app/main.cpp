// Until the application shell exists: one ordinary window with the calculator in the dock
// mode's settings.
#include "CalculatorTextView.h"
#include "CalculatorView.h"
#include "EditorFonts.h"
#include "KaloWidget.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalo"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Kalo"));
    window.resize(460, 400);

    KaloWidget calculator;
    calculator.setTextContainerInset(QSizeF(24, 24));
    calculator.setResultRightOffset(20);
    calculator.setParagraphSpacingK(0.5f);
    calculator.setFont(EditorFonts::namedFont(QStringLiteral("Helvetica"), 18));
    calculator.setMaximumFractionDigits(2);

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calculator.view());
    window.show();
    // The column's width is clamped to the view's width, which it has once shown: 9 em.
    calculator.setResultPaneWidth(9 * 18);
    calculator.view()->calcTextView()->setFocus();

    const int status = application.exec();
    // The window owns the view; the calculator goes first with its engine.
    return status;
}
