// What the units screens say about one serialized device: its status and tone, its state, condition and
// variant labels, its identifier, its cost and margin against the asking price, and the address of its own
// photos on the shop's server. Shared by the product's units register, the unit dossier, the edit sheet and
// the used-stock register.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct UnitStatusMeta {
  QString label;
  ColorToken tone;
};

// An in-stock draft is "Draft" (warning); otherwise by status, any unknown status as itself (muted).
UnitStatusMeta unitStatusMeta(const ProductUnit &unit, bool bn);
// The chip label of a register state key; any other key unchanged.
QString unitStateLabel(const QString &key, bool bn);
// "Brand new", "Like new", "Grade A"..."Grade C"; none for anything else.
std::optional<QString> unitConditionLabel(const std::optional<QString> &code, bool bn);
// The "region" of an attributes JSON object, trimmed; none when missing, blank or not valid JSON.
std::optional<QString> unitRegion(const std::optional<QString> &attrsJson);
// Colour, storage and region joined by " · "; else the trimmed variant label; else none.
std::optional<QString> unitVariantText(const ProductUnit &unit);
// The trimmed IMEI, else the trimmed serial, else "Unknown device".
QString unitIdentifierText(const ProductUnit &unit, bool bn);

// The cost in money, or "Not recorded" when the unit has no cost above 0.
QString unitCostText(const ProductUnit &unit, bool bn);
// Asking price minus cost in paisa; none without a cost or with an asking price below 1.
std::optional<qint64> unitMarginMinor(const ProductUnit &unit);
// The margin as tenths of a percent of the asking price, halves away from zero (200 is 20.0 %).
std::optional<qint64> unitMarginPerMille(const ProductUnit &unit);
// "+Tk 10,000 (20.0%)" or "−Tk 5,000 loss (10.0%)"; none without a margin.
std::optional<QString> unitMarginText(const ProductUnit &unit, bool bn);
bool unitIsLosingMoney(const ProductUnit &unit);

// The non-empty texts of a JSON list of photo keys, in order; empty for anything else.
QStringList unitOwnPhotoKeys(const std::optional<QString> &photoKeysJson);
// The public address of a unit's own photo at `index` on the workspace's API origin: none without an
// origin, a tenant id or an own photo. Index 0 carries no "&i=".
std::optional<QString> buildUnitPhotoUrl(const std::optional<QString> &tenantId,
                                         const std::optional<QString> &photoKeysJson, const QString &unitId,
                                         const std::optional<QString> &apiOrigin, int index = 0);

class ProviderContainer;

// The unit's own photo at `index` on the active workspace's API origin, for its tenant; none while either is
// unknown or the unit has no own photo.
std::optional<QString> activeUnitPhotoUrl(ProviderContainer &container, const ProductUnit &unit, int index = 0);
// A list's picture of the unit: its image address when not blank, else its first own photo.
std::optional<QString> unitPictureUrl(ProviderContainer &container, const ProductUnit &unit);

// The grade as the edit sheet and the used-stock list word it ("Grade A" is "গ্রেড এ"); none for no grade or
// an unknown one.
std::optional<QString> unitGradeOptionLabel(const std::optional<QString> &code, bool bn);

}  // namespace tavro
