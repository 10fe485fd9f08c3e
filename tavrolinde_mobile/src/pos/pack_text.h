// Pack texts shared by every screen that shows or takes a pack: the token of one piece, the plural unit
// word that follows a count, and a stored product's pack turned back into the text staff type (3x10, 30).
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The unit token of `packPieceUom` alone ("tablet", "vial", "piece", ...).
QString packPieceUomToken(const std::optional<QString> &dosageForm, qint64 pieceCount,
                          const std::optional<QString> &containerWord = std::nullopt);

// The unit word that follows a count: the localised word of the unit; Bengali words as they are, English
// words made plural whatever the count ("strips", "bottles", a final "y" becomes "ies", "box" becomes
// "boxs").
QString packUnitCountWord(const QString &unit, bool bengali);

// The unit word after `count` of it: "1 tablet", "5 tablets", "2 boxes", "3 pcs"; Bengali words as they are.
QString unitWordForCount(qint64 count, const QString &unit, bool bengali);

// A stock figure as staff read it: the count with its thousands grouped and the unit's word after it, plural
// as the count asks ("5,228 tablets", "1 strip", "৫,২২৮ ট্যাবলেট"); a unit without words of its own (none,
// "each") leaves the count alone, in Bengali with its counting word ("5,228", "৫,২২৮টি").
QString stockCountText(qint64 count, const std::optional<QString> &unit, bool bengali);

// A stored pack as pack text: "3x10" when the hierarchy's piece-holding level (10 per strip) divides the
// pieces of one pack (30), otherwise the pieces as digits ("25").
QString packTextFromStored(qint64 packSize, const std::optional<QString> &uomHierarchyJson);

}  // namespace tavro
