// The connected apps page: the ChatGPT apps that signed in to the shop with a staff member's login, each
// of which an owner or admin may disconnect, or all at once. Shop access tokens are a separate credential
// that survives these disconnections; the page says how many of them stay live.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// "6 Jan 2026, 12:07 AM": the instant at a fixed UTC+6, on a 12-hour clock, Western digits in both languages,
// the month abbreviated in the page's language.
QString connectedAppsDhakaTime(const QDateTime &instant, bool bengali);
// What the note says of the live shop access tokens: a generic sentence without a count, nothing for 0.
QString connectedAppsSurvivorNote(bool bengali, std::optional<qint64> liveTokens);

}  // namespace tavro
