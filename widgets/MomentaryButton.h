// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloWidgetsExport.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QVariant>

class QPainter;

// A flat button that acts when the mouse is released over it: it follows the pointer (inside
// or outside, held down or not) and subclasses draw it from state(), one look per state. A
// press that leaves the button and is released outside does nothing.
//
// Keyboard and screen readers reach it as any button: with the focus, Space and Return press
// it; Escape or a typed letter hands the focus back to the widget that holds it (the text a
// result stands in); its accessible interface reports the name, description and value and
// offers the press.
class KALO_WIDGETS_EXPORT MomentaryButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum State { Normal = 0, Over = 1, Pressed = 2, Disabled = 3 };

    explicit MomentaryButton(QWidget* parent = nullptr);
    ~MomentaryButton() override;

    // The pointer is inside the button.
    bool mouseEntered() const { return m_mouseEntered; }
    // The left button went down inside the button and has not been released.
    bool mouseDown() const { return m_mouseDown; }
    State state() const { return m_state; }

    // Whether a press held outside the button still shows as Pressed (a result keeps its
    // colour until the release) or as Normal (an image button lets go of its pressed image).
    void setPressedWhileOutside(bool pressed);

    // What a screen reader reads as the button's name and description when none was set with
    // setAccessibleName() or setAccessibleDescription(), and as its value; all empty here.
    virtual QString defaultAccessibleName() const;
    virtual QString defaultAccessibleDescription() const;
    virtual QString accessibleValue() const;
    // The value as a number, for screen readers that take values as numbers; none here.
    virtual QVariant accessibleNumber() const;
    // Whether the button opens a menu of its own (on a context-menu event), which screen
    // readers may then ask for.
    virtual bool hasMenu() const;

protected:
    // state() changed: the default repaints.
    virtual void pointerStateChanged();
    // The pointer moved while the button is held after a press on it.
    virtual void mouseDragged(QMouseEvent* event);
    // While the button has the keyboard focus: a soft highlight and a ring in the palette's
    // highlight colour along focusRingPath(), to paint under the content.
    void paintFocusHighlight(QPainter& painter) const;
    // Where the ring goes: a rounded rectangle just inside the button here.
    virtual QPainterPath focusRingPath() const;

public:
    // The palette's highlight, lightened on a dark palette so that it stands out from a dark
    // ground at 3:1 at least.
    QColor focusRingColor() const;

protected:
    // The nearest enclosing widget in the same window that takes the focus (the text a result
    // stands in), or none.
    QWidget* focusHolder() const;
    // Gives the focus to the focus holder; false when there is none.
    bool returnFocus();

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void _updateState();
    void _setMouseEntered(bool entered);

    bool m_mouseEntered = false;
    bool m_mouseDown = false;
    bool m_pressedWhileOutside = false;
    State m_state = Normal;
};
