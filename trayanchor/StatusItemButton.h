// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MomentaryButton.h"
#include "TrayAnchorExport.h"

#include <QIcon>

class StatusItemButton;

// Told about clicks on a StatusItemButton.
class TRAYANCHOR_EXPORT StatusItemButtonDelegate
{
public:
    virtual ~StatusItemButtonDelegate() = default;
    virtual void statusItemButtonLeftClick(StatusItemButton* button) = 0;
    virtual void statusItemButtonRightClick(StatusItemButton* button) = 0;
};

// The icon drawn by ourselves, for a desktop whose tray cannot carry it: a small frameless
// window that shows the icon at its own size and reports left and right presses at once, as a
// tray icon does. Like one, it never takes the focus from the program in use; a screen reader
// presses it or opens its menu through its accessible actions, named by the window's title.
class TRAYANCHOR_EXPORT StatusItemButton final : public MomentaryButton
{
    Q_OBJECT
public:
    // The size of the icon at which the button is drawn, in device-independent pixels.
    static constexpr int iconExtent = 22;

    explicit StatusItemButton(const QIcon& image, QWidget* parent = nullptr);

    const QIcon& image() const { return m_image; }
    void setImage(const QIcon& image);
    StatusItemButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(StatusItemButtonDelegate* delegate) { m_delegate = delegate; }

    QSize sizeHint() const override;
    QString defaultAccessibleName() const override;
    bool hasMenu() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void _leftClick();
    void _rightClick();

    QIcon m_image;
    StatusItemButtonDelegate* m_delegate = nullptr;
};
