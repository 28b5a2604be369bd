// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"

#include <QDateTime>
#include <QLatin1String>
#include <QString>

// The sound named by the freedesktop sound naming scheme that a notice plays by default.
BULLETINFEED_EXPORT extern const QLatin1String UserNotificationDefaultSoundName;
// The action button's title when a notification names none.
BULLETINFEED_EXPORT extern const QLatin1String UserNotificationDefaultActionButtonTitle;

// One desktop notification as the application describes it. All its texts are plain text; the
// notification centre escapes the title and the informative text for services that would
// read them as markup.
struct BULLETINFEED_EXPORT UserNotification {
    QString title;
    QString informativeText;
    QString soundName; // empty: silent
    bool hasActionButton = true;
    QString actionButtonTitle; // empty: UserNotificationDefaultActionButtonTitle
    QDateTime deliveryDate;    // invalid: deliver at once
};
