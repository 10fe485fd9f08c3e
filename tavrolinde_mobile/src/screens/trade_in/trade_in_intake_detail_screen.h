// One trade-in intake as the server recorded it ("/home/trade-in/intakes/:id"): its numbers, the void banner,
// a label for the bought unit, the device, the seller's identity summary, the nominee, the consent record and
// the captured media (photos opened full screen, the consent video in an outside player). Read-only.
//
// Pictures go through the one image loader, which sends the session's bearer token to the workspace's own
// API origin only: a media URL naming any other host (or the API host on another port or scheme) is
// fetched without it.
#pragma once

#include "tavrolinde_mobile/src/state/trade_in_history.h"

#include <QString>

#include <optional>

namespace tavro {

// An "http://" or "https://" URL as it came; anything else joined to the origin with exactly one "/"
// between them (as it came without an origin).
QString resolveIntakeMediaUrl(const QString &mediaUrl, const QString &apiOrigin);
// "2 KB", "1 KB · 15s": kilobytes and seconds rounded to the nearest whole number.
QString intakeMediaCaption(const IntakeMedia &media);
// The labels of the screen; none where the row is left out.
std::optional<QString> intakeIdTypeLabel(const std::optional<QString> &type, bool bengali);
std::optional<QString> intakeIdHmacStatusLabel(const std::optional<QString> &status, bool bengali);
std::optional<QString> intakeRelationLabel(const std::optional<QString> &relation, bool bengali);
std::optional<QString> intakeUnitStatusLabel(const std::optional<QString> &status, bool bengali);
QString intakeMediaKindLabel(const QString &kind, bool bengali);

}  // namespace tavro
