// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopiedNotice.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace
{

QPointer<CopiedNotice> shown;

// Read out by screen readers as it appears: a notification, named by its word.
class CopiedNoticeAccessible : public QAccessibleWidget
{
public:
    explicit CopiedNoticeAccessible(QWidget* notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* copiedNoticeAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(CopiedNotice::staticMetaObject.className()))
        return nullptr;
    auto* notice = qobject_cast<CopiedNotice*>(object);
    return notice ? new CopiedNoticeAccessible(notice) : nullptr;
}

constexpr int padding = 4;
constexpr int gap = 3;
constexpr double radius = 4;

} // namespace

CopiedNotice::CopiedNotice(QWidget* window) : QLabel(window)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(copiedNoticeAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setContentsMargins(padding * 2, padding, padding * 2, padding);
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &QObject::deleteLater);
}

CopiedNotice* CopiedNotice::current()
{
    return shown;
}

CopiedNotice* CopiedNotice::showFor(QWidget* control, const QString& text)
{
    if (!control || !control->window())
        return nullptr;
    delete shown;
    auto* notice = new CopiedNotice(control->window());
    notice->setText(text);
    notice->_place(control);
    notice->show();
    notice->raise();
    notice->m_timer.start();
    shown = notice;
    return notice;
}

void CopiedNotice::_place(QWidget* control)
{
    QWidget* window = parentWidget();
    adjustSize();
    // Above the control, its right ends lined up (a result stands at the right), else below;
    // always inside the window.
    const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
    int x = at.right() + 1 - width();
    int y = at.top() - gap - height();
    if (y < 0)
        y = at.bottom() + 1 + gap;
    x = std::clamp(x, 0, std::max(0, window->width() - width()));
    y = std::clamp(y, 0, std::max(0, window->height() - height()));
    move(x, y);
}

void CopiedNotice::paintEvent(QPaintEvent*)
{
    // In the tool tip's colours, which every palette sets apart from the window's.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.drawText(contentsRect(), Qt::AlignCenter, text());
}
