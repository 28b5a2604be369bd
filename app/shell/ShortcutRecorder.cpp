// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortcutRecorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

ShortcutRecorder::ShortcutRecorder(QWidget* parent) : QKeySequenceEdit(parent)
{
    setClearButtonEnabled(true);
    // Qt's own hint is translated only where Qt's catalogs are installed, and not into every
    // language Kalo speaks.
    if (auto* field = findChild<QLineEdit*>())
        field->setPlaceholderText(tr("Press shortcut"));
    // The clear button removes the shortcut. A new recording also empties the field first;
    // that is not a removal.
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& shown) {
        if (m_showing || m_recording || !shown.isEmpty() || !m_value)
            return;
        m_value.reset();
        emit recordingDidEnd();
    });
}

bool ShortcutRecorder::isAllowed(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers allowed = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    return key.key() != Qt::Key_unknown && (modifiers & allowed) && !(modifiers & ~allowed);
}

void ShortcutRecorder::setValue(std::optional<QKeyCombination> value)
{
    m_value = value;
    _show(value);
}

void ShortcutRecorder::_show(std::optional<QKeyCombination> value)
{
    m_showing = true;
    setKeySequence(value ? QKeySequence(*value) : QKeySequence());
    m_showing = false;
}

bool ShortcutRecorder::event(QEvent* event)
{
    // The recorder takes every key before the window's shortcuts see it, but Escape alone
    // could never be a global shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            return QWidget::event(event);
    }
    return QKeySequenceEdit::event(event);
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event)
{
    m_recording = true;
    QKeySequenceEdit::keyPressEvent(event);
    m_recording = false;
    const QKeySequence recorded = keySequence();
    // A modifier pressed alone records nothing yet.
    if (recorded.isEmpty() || recorded == (m_value ? QKeySequence(*m_value) : QKeySequence()))
        return;
    const QKeyCombination key(recorded[0].keyboardModifiers() & ~Qt::KeypadModifier,
                              recorded[0].key());
    if (!isAllowed(key)) {
        QApplication::beep();
        _show(m_value);
        return;
    }
    // One combination is the whole shortcut: recording ends here, not after a pause.
    setValue(key);
    emit recordingDidEnd();
}
