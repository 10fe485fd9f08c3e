// The add-product form's rules: typed taka read into paisa under the money cap, the ordered checks whose
// first failure the form shows in its error box (the save button stays disabled meanwhile), and the MRP a
// new product is created with.
#pragma once

#include "tavrolinde_mobile/src/state/product_money.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

class AppLocalizations;

// Commas dropped, trimmed, read as a decimal number (sign, point and exponent allowed) and multiplied by
// 100 in double precision, rounded half away from zero: "1,250.50" gives 125050, "1.005" gives 100 (the
// binary product lies just below 100.5). Blank, unreadable, negative, non-finite and over-cap texts give none.
std::optional<qint64> parseTakaToPaisa(QStringView text);

// True exactly when the text reads as a finite, non-negative amount above the cap.
bool takaOverMoneyCap(QStringView text);

// The first failing rule's message, or none. `l10n` picks the language of the price and cap messages, `bn`
// that of the others. Rules in order: name required, price over the cap, price unreadable or missing, pack
// price over the cap, barcode shape, reorder level an integer, a positive per-unit price when selling by
// weight or volume.
std::optional<QString> productAddValidationError(const QString &barcodeText, bool bn, const AppLocalizations &l10n,
                                                 const QString &nameText, const PackEntry &packEntry,
                                                 const QString &priceText, const QString &pricePerUnitText,
                                                 const QString &reorderLevelText, bool soldByShown,
                                                 const QString &soldBy);

// The MRP a new product is sent with: 0 for a drug catalog pick (the server takes the catalog's); the
// stored pack price without a catalog link; 0 with a link but no reference; else the reference per piece
// times the factor (a factor below 1 counts as 1, a negative reference gives 0).
qint64 createMrpReferenceMinor(bool hasCatalogLink, std::optional<qint64> referencePerPieceMinor, bool drugPick,
                               qint64 packFactor, qint64 storedPackPriceMinor);

}  // namespace tavro
