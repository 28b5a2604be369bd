// SPDX-License-Identifier: GPL-3.0-or-later
#include "BulletinFeedConstants.h"

// constinit: set before any static initialiser of the application can read them.
constinit const QLatin1String BulletinFeedsIDKey("bfd_id");
// The three settings keys name data that persists between runs, so a changed string would leave
// what an earlier run stored unread.
constinit const QLatin1String BulletinFeedsURLKey("bfd_url");
constinit const QLatin1String BulletinFeedsPendingKey("bfd_pending");

// NotificationData both reads and writes objects with these strings, so they must match the feed's
// spelling exactly.
constinit const QLatin1String NotificationDataIDKey("id");
constinit const QLatin1String NotificationDataTitleKey("title");
constinit const QLatin1String NotificationDataMessageKey("message");
constinit const QLatin1String NotificationDataURLKey("url");
constinit const QLatin1String NotificationDataDateKey("date");
constinit const QLatin1String NotificationDataButtonKey("button");
constinit const QLatin1String NotificationDataShowAnywayKey("anyway");
constinit const QLatin1String NotificationDataActiveKey("active");

constinit const QLatin1String
    ApplicationLaunchUserNotificationKey("ApplicationLaunchUserNotification");

// A const at namespace scope is local to its file by default; the header's extern declarations
// give these external linkage.
const double BulletinFeedVersionNumber = 1.0;
const char BulletinFeedVersionString[] = "@(#)PROGRAM:BulletinFeed  PROJECT:BulletinFeed-1\n";
