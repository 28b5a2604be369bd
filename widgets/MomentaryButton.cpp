// SPDX-License-Identifier: GPL-3.0-or-later
#include "MomentaryButton.h"

#include "KaloPalette.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace
{

// What a screen reader sees of a momentary button: a push button with the name, value and
// menu the button itself tells. A button with a value also offers it as its read-only text,
// since the Linux accessibility bus passes on a button's text but not a value in words.
class MomentaryButtonAccessible : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleValueInterface
{
public:
    explicit MomentaryButtonAccessible(MomentaryButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !button()->accessibleValue().isEmpty())
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ValueInterface && button()->accessibleNumber().isValid())
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The value as a number, read-only.
    QVariant currentValue() const override { return button()->accessibleNumber(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return button()->accessibleNumber(); }
    QVariant minimumValue() const override { return button()->accessibleNumber(); }
    QVariant minimumStepSize() const override { return 0.0; }

    // The text: the value, whole, with no selection and no cursor.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return button()->accessibleValue().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(button()->accessibleValue().size()); }
    // One box for the whole value: the button draws it in a single run.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return rect().contains(point) ? 0 : -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->defaultAccessibleName() : name;
        }
        case QAccessible::Description: {
            // One set for the button, else the button's own, else Qt's (its tool tip).
            if (!button()->accessibleDescription().isEmpty())
                return button()->accessibleDescription();
            const QString own = button()->defaultAccessibleDescription();
            return own.isEmpty() ? QAccessibleWidget::text(kind) : own;
        }
        case QAccessible::Value:
            return button()->accessibleValue();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        // A button with nothing to show (a line without a result) is no button at all.
        if (button()->rect().isEmpty())
            state.invisible = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (!button()->isEnabled())
            return names;
        names.prepend(pressAction());
        if (button()->hasMenu())
            names.append(showMenuAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (!button()->isEnabled())
            return;
        if (action == pressAction()) {
            button()->click();
        } else if (action == showMenuAction() && button()->hasMenu()) {
            const QPoint centre = button()->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, centre,
                                    button()->mapToGlobal(centre));
            QCoreApplication::sendEvent(button(), &event);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() && button()->focusPolicy() != Qt::NoFocus)
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    MomentaryButton* button() const { return static_cast<MomentaryButton*>(widget()); }
};

// Qt asks the factories for each class name of a widget, the most derived first: every
// subclass of ours meets this one before Qt's own interface for QAbstractButton.
QAccessibleInterface* momentaryButtonAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(MomentaryButton::staticMetaObject.className()))
        return nullptr;
    auto* button = qobject_cast<MomentaryButton*>(object);
    return button ? new MomentaryButtonAccessible(button) : nullptr;
}

// The fill at a quarter of the palette's highlight, so the content stays readable beneath it;
// the ring whole, two pixels wide, so it shows on the light and the dark background alike.
constexpr int focusHighlightAlpha = 64;
constexpr double focusHighlightRadius = 3;
constexpr double focusRingWidth = 2;

} // namespace

MomentaryButton::MomentaryButton(QWidget* parent) : QAbstractButton(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(momentaryButtonAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);

    // Reached with Tab, never taken by a click: clicking a result leaves the focus in the text.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    // Every way to press the button (mouse, Space, a click() from a screen reader) passes
    // through these signals, with isDown() already telling the outcome.
    connect(this, &QAbstractButton::pressed, this, &MomentaryButton::_updateState);
    connect(this, &QAbstractButton::released, this, &MomentaryButton::_updateState);
}

MomentaryButton::~MomentaryButton() = default;

void MomentaryButton::setPressedWhileOutside(bool pressed)
{
    m_pressedWhileOutside = pressed;
    _updateState();
}

QString MomentaryButton::defaultAccessibleName() const
{
    return QString();
}

QString MomentaryButton::defaultAccessibleDescription() const
{
    return QString();
}

QString MomentaryButton::accessibleValue() const
{
    return QString();
}

QVariant MomentaryButton::accessibleNumber() const
{
    return QVariant();
}

bool MomentaryButton::hasMenu() const
{
    return false;
}

void MomentaryButton::pointerStateChanged()
{
    update();
}

void MomentaryButton::mouseDragged(QMouseEvent*) {}

QPainterPath MomentaryButton::focusRingPath() const
{
    QPainterPath path;
    const double inset = focusRingWidth / 2;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), focusHighlightRadius,
                        focusHighlightRadius);
    return path;
}

QColor MomentaryButton::focusRingColor() const
{
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    return KaloPalette::isDark(palette()) ? highlight.lighter(140) : highlight;
}

void MomentaryButton::paintFocusHighlight(QPainter& painter) const
{
    if (!hasFocus())
        return;
    const QColor ring = focusRingColor();
    QColor fill = ring;
    fill.setAlpha(focusHighlightAlpha);
    const QPainterPath path = focusRingPath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.setPen(QPen(ring, focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void MomentaryButton::_updateState()
{
    State state = Normal;
    if (!isEnabled())
        state = Disabled;
    else if (isDown() || (m_mouseDown && m_pressedWhileOutside))
        state = Pressed;
    else if (m_mouseEntered)
        state = Over;
    if (state == m_state)
        return;
    m_state = state;
    pointerStateChanged();
}

void MomentaryButton::_setMouseEntered(bool entered)
{
    m_mouseEntered = entered;
    _updateState();
}

void MomentaryButton::enterEvent(QEnterEvent* event)
{
    _setMouseEntered(true);
    QAbstractButton::enterEvent(event);
}

void MomentaryButton::leaveEvent(QEvent* event)
{
    _setMouseEntered(false);
    QAbstractButton::leaveEvent(event);
}

void MomentaryButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
        m_mouseDown = true;
        m_mouseEntered = true;
    }
    QAbstractButton::mousePressEvent(event);
    _updateState();
}

void MomentaryButton::mouseMoveEvent(QMouseEvent* event)
{
    // Every move over the button, or anywhere while a press on it is held, is the button's:
    // the widget below never saw the press.
    if (!m_mouseDown) {
        event->accept();
        return;
    }
    // While the button is held the pointer belongs to it and no enter or leave arrives: the
    // position tells inside from outside.
    m_mouseEntered = hitButton(event->position().toPoint());
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
    _updateState();
    mouseDragged(event);
}

void MomentaryButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool ours = event->button() == Qt::LeftButton && m_mouseDown;
    if (ours) {
        m_mouseDown = false;
        m_mouseEntered = hitButton(event->position().toPoint());
    }
    // A release inside clicks; the action may delete the button.
    QPointer<MomentaryButton> alive(this);
    QAbstractButton::mouseReleaseEvent(event);
    if (!alive)
        return;
    if (ours)
        event->accept();
    _updateState();
}

void MomentaryButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken in any case: the widget below would take a Return as its own (a new line).
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!isDown() && returnFocus()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
    // A key the button does not take, a letter say, goes on to the widget that holds the
    // button, and the focus with it: typing carries on in the text.
    if (!event->isAccepted() && !event->text().isEmpty() && event->text().front().isPrint())
        returnFocus();
}

QWidget* MomentaryButton::focusHolder() const
{
    for (QWidget* holder = parentWidget(); holder && !holder->isWindow();
         holder = holder->parentWidget()) {
        if (holder->focusPolicy() != Qt::NoFocus)
            return holder;
    }
    return nullptr;
}

bool MomentaryButton::returnFocus()
{
    QWidget* holder = focusHolder();
    if (holder)
        holder->setFocus(Qt::OtherFocusReason);
    return holder != nullptr;
}

bool MomentaryButton::focusNextPrevChild(bool next)
{
    if (QAbstractButton::focusNextPrevChild(next))
        return true;
    // Refused by an enclosing widget that keeps Tab for itself (the text a result stands
    // in): the button walks the window's focus chain on its own.
    for (QWidget* candidate = next ? nextInFocusChain() : previousInFocusChain(); candidate != this;
         candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        if ((candidate->focusPolicy() & Qt::TabFocus) && !candidate->focusProxy() &&
            candidate->isEnabled() && candidate->window() == window() &&
            candidate->isVisibleTo(window())) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void MomentaryButton::hideEvent(QHideEvent* event)
{
    // Hidden, also with its window minimised: the pointer is no longer over it, and no leave
    // arrives to say so.
    if (!m_mouseDown)
        _setMouseEntered(false);
    QAbstractButton::hideEvent(event);
}

void MomentaryButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        _updateState();
        break;
    case QEvent::ActivationChange:
        // The application went inactive: no enter or leave arrives until it is back.
        if (!isActiveWindow() && !m_mouseDown)
            _setMouseEntered(false);
        break;
    default:
        break;
    }
}
