// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalcDoc.h"

#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// The storage directory and its two files: "current", the current document, and
// "prefs.plist", a property list that remembers the cursor location.
class SingleCalculatorStorage
{
public:
    // Makes sure the directory exists and reads "prefs.plist" when there is one.
    SingleCalculatorStorage();

    const QUrl& storageURL() const { return m_storageURL; }
    void setStorageURL(const QUrl& url) { m_storageURL = url; }
    const QUrl& prefsURL() const { return m_prefsURL; }
    void setPrefsURL(const QUrl& url) { m_prefsURL = url; }
    QVariantMap& prefs() { return m_prefs; }

    // The document in "current", or none when there is no such file. A "current" that
    // cannot be read is first moved aside to "current.unreadable-YYYYMMDD-HHMMSS" in the same
    // directory, so that no later save can overwrite it, and none is returned.
    std::unique_ptr<CalcDoc> loadCalcDoc();
    // Rewrites "current" whole and atomically; returns whether it was written.
    bool saveDoc(CalcDoc& document);
    // Stores the location and rewrites "prefs.plist".
    void setCursorLocation(std::int32_t location);
    // 0 when none is stored.
    std::int32_t cursorLocation() const;

private:
    QUrl _currentURL() const;
    void _moveAside(const QString& path);
    void _savePrefs();
    void _ensureDirectoryExists(const QUrl& url);

    QUrl m_storageURL;
    QUrl m_prefsURL;
    QVariantMap m_prefs;
};
