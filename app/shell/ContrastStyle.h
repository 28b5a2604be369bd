// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The desktop's style, with the boxes of checkboxes and radio buttons outlined where the palette
// is dark: Fusion outlines them a shade darker than the window, which on a dark window leaves
// an unchecked box all but invisible.
class ContrastStyle final : public QProxyStyle
{
    Q_OBJECT
public:
    // The style named by `key` underneath.
    explicit ContrastStyle(const QString& key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // Puts it over the application's style, once.
    static void install();
};
