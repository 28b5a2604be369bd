// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BulletinFeedExport.h"

#include <QLatin1String>

// Settings keys under which the last accepted notice is remembered.
BULLETINFEED_EXPORT extern const QLatin1String BulletinFeedsIDKey;
BULLETINFEED_EXPORT extern const QLatin1String BulletinFeedsURLKey;
// The accepted notice itself, as feed JSON, while it waits for its date to be shown.
BULLETINFEED_EXPORT extern const QLatin1String BulletinFeedsPendingKey;

// Keys of the feed's JSON object.
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataIDKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataTitleKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataMessageKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataURLKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataDateKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataButtonKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataShowAnywayKey;
BULLETINFEED_EXPORT extern const QLatin1String NotificationDataActiveKey;

// Key of the launch notification's user information that marks a start caused by a click on
// one of our notices; the application sets it when it knows that is why it was started.
BULLETINFEED_EXPORT extern const QLatin1String ApplicationLaunchUserNotificationKey;

BULLETINFEED_EXPORT extern const double BulletinFeedVersionNumber;
// A what(1) identification string, ending in a line feed.
BULLETINFEED_EXPORT extern const char BulletinFeedVersionString[];
