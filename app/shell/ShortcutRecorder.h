// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeyCombination>
#include <QKeySequenceEdit>

#include <optional>

// Records the global shortcut: one key combination, finished as soon as it is pressed. Ctrl,
// Alt and Shift may take part and at least one must; a combination with Meta, or with no
// modifier at all, is refused with a beep and the shortcut held before stays. Escape alone is
// left to the window, which it closes.
class ShortcutRecorder final : public QKeySequenceEdit
{
    Q_OBJECT
public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);

    // None when the shortcut is cleared.
    std::optional<QKeyCombination> value() const { return m_value; }
    // Shows the combination without announcing it.
    void setValue(std::optional<QKeyCombination> value);

    static bool isAllowed(QKeyCombination key);

signals:
    // The user recorded an allowed combination or cleared the shortcut.
    void recordingDidEnd();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _show(std::optional<QKeyCombination> value);

    std::optional<QKeyCombination> m_value;
    bool m_showing = false;
    bool m_recording = false;
};
