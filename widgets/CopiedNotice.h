// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KaloWidgetsExport.h"

#include <QLabel>
#include <QTimer>

// A word that shows for a moment over a control that has just done its job, "Copied" over a
// clicked result: drawn inside the control's window, at the control, and given to screen
// readers as a notification, which they read out when it appears.
class KALO_WIDGETS_EXPORT CopiedNotice final : public QLabel
{
    Q_OBJECT
public:
    // One notice at a time: a second one replaces the first.
    static CopiedNotice* showFor(QWidget* control, const QString& text);
    // The notice that shows now, if any.
    static CopiedNotice* current();

    static constexpr int shownMs = 1200;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CopiedNotice(QWidget* window);
    void _place(QWidget* control);

    QTimer m_timer;
};
