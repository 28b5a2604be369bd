// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CalcDoc.h"
#include "StoredFile.h"

#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

// A stored "current" that was not loaded: why, and where it is now.
struct DocumentLoadProblem {
    StoredFile::Problem problem;
    // Where it stood.
    QString path;
    // Where it was moved; empty when it could not be moved and stays where it stood.
    QString keptAs;
};

// The storage directory and its two files: "current", the current document, and
// "prefs.plist", a property list that remembers the cursor location. The directory and
// everything in it are open to their owner alone (PrivateFiles).
class SingleCalculatorStorage
{
public:
    // Makes sure the directory exists, takes from it and from everything in it the access of
    // other users that an earlier umask gave them, and reads "prefs.plist" when there is one.
    SingleCalculatorStorage();

    const QUrl& storageURL() const { return m_storageURL; }
    void setStorageURL(const QUrl& url) { m_storageURL = url; }
    const QUrl& prefsURL() const { return m_prefsURL; }
    void setPrefsURL(const QUrl& url) { m_prefsURL = url; }
    QVariantMap& prefs() { return m_prefs; }

    // The document in "current", or none when there is no such file. A "current" that
    // cannot be read is first moved aside to "current.unreadable-YYYYMMDD-HHMMSS" in the same
    // directory, so that no later save can overwrite it, and none is returned; one larger than
    // StoredFile::maximumSize goes to "current.too-large-YYYYMMDD-HHMMSS" unread. Fraction
    // digits and a result column that the file lacks take their defaults
    // (CalcDoc::fillMissingValues); ones beyond what Kalo can show are clamped
    // (CalcDoc::clampValues) and written back at once.
    std::unique_ptr<CalcDoc> loadCalcDoc();
    // Why the last loadCalcDoc returned none although a "current" was there, for the
    // application to tell the user; none after a load that found a document or none at all.
    const std::optional<DocumentLoadProblem>& lastLoadProblem() const { return m_lastLoadProblem; }
    // Rewrites "current" whole and atomically; returns whether it was written, and else why
    // in `error`.
    bool saveDoc(CalcDoc& document, QString* error = nullptr);
    // Stores the location and rewrites "prefs.plist".
    void setCursorLocation(std::int32_t location);
    // 0 when none is stored.
    std::int32_t cursorLocation() const;

    // The file "current" in the storage directory.
    QUrl currentURL() const;

private:
    void _readPrefs();
    // Moves the file aside under a name that says why, and keeps what happened.
    void _setAside(const QString& path, const StoredFile::Problem& problem);
    void _savePrefs();
    void _ensureDirectoryExists(const QUrl& url);

    QUrl m_storageURL;
    QUrl m_prefsURL;
    QVariantMap m_prefs;
    std::optional<DocumentLoadProblem> m_lastLoadProblem;
};
