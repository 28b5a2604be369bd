// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

// What Kalo may fetch or hand to the browser. An address from the network or the settings
// could otherwise name a local file or start another program through its scheme.
namespace WebAddress
{

// An http or https address with a host.
bool isWebAddress(const QUrl& url);

// Same scheme, host and port (a missing port counts as the scheme's own): where credentials
// meant for one address may also go.
bool isSameOrigin(const QUrl& a, const QUrl& b);

} // namespace WebAddress
