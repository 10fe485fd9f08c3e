/*
 * Turns one unit's raw fields into the words, amounts and photo addresses shown for it. Optional
 * text is trimmed first, so that missing and blank count as the same, and a cost below 1 counts as
 * no cost. The margin functions build on each other: the minor-unit margin decides whether there
 * is one at all, the per-mille figure divides it by the asking price, and the text joins both.
 * Photo addresses take the tenant and the server origin from the container and pass them to a
 * builder that needs no container. No state is kept between calls.
 */
#include "tavrolinde_mobile/src/widgets/unit_labels.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QUrl>

namespace tavro {

namespace {

// Null becomes an empty string, so callers need only one isEmpty test for missing, empty and blank
// text.
QString unitLabelsTrimmed(const std::optional<QString> &text) { return text ? text->trimmed() : QString(); }

QString unitLabelsMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// Cost text and margin both go through here, so a stored cost of 0 reads as not recorded and gives
// no margin, instead of making the whole price look like profit.
std::optional<qint64> unitLabelsCost(const ProductUnit &unit) {
  if (unit.costMinor && *unit.costMinor >= 1) return unit.costMinor;
  return std::nullopt;
}

}  // namespace

// The draft flag counts only while the status is in_stock: a sold unit still flagged as draft is
// labelled "Sold".
UnitStatusMeta unitStatusMeta(const ProductUnit &unit, bool bn) {
  const QString &s = unit.status;
  if (s == QLatin1String("in_stock")) {
    if (unit.isDraft) return {trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("ড্রাফট")), ColorToken::warning};
    return {trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে")), ColorToken::success};
  }
  if (s == QLatin1String("sold")) return {trEnBn(bn, QStringLiteral("Sold"), QStringLiteral("বিক্রিত")), ColorToken::info};
  if (s == QLatin1String("rma_out")) return {trEnBn(bn, QStringLiteral("RMA out"), QStringLiteral("আরএমএ আউট")), ColorToken::warning};
  if (s == QLatin1String("returned")) return {trEnBn(bn, QStringLiteral("Returned"), QStringLiteral("ফেরত")), ColorToken::warning};
  if (s == QLatin1String("written_off")) return {trEnBn(bn, QStringLiteral("Written off"), QStringLiteral("রাইট-অফ")), ColorToken::danger};
  // A status not listed above is shown as its raw code in either language.
  return {s, ColorToken::fgMuted};
}

// Here draft is a key of its own, whereas on a unit it is a flag beside the in_stock status.
QString unitStateLabel(const QString &key, bool bn) {
  if (key == QLatin1String("all")) return trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
  if (key == QLatin1String("in_stock")) return trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে"));
  if (key == QLatin1String("draft")) return trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("ড্রাফট"));
  if (key == QLatin1String("sold")) return trEnBn(bn, QStringLiteral("Sold"), QStringLiteral("বিক্রিত"));
  if (key == QLatin1String("rma_out")) return trEnBn(bn, QStringLiteral("RMA out"), QStringLiteral("আরএমএ আউট"));
  if (key == QLatin1String("returned")) return trEnBn(bn, QStringLiteral("Returned"), QStringLiteral("ফেরত"));
  if (key == QLatin1String("written_off")) return trEnBn(bn, QStringLiteral("Written off"), QStringLiteral("রাইট-অফ"));
  return key;
}

// The Bengali grades keep the Latin letter here, unlike those of unitGradeOptionLabel, so the two
// tables are not interchangeable. An unknown code gives no label rather than the code itself.
std::optional<QString> unitConditionLabel(const std::optional<QString> &code, bool bn) {
  if (!code) return std::nullopt;
  if (*code == QLatin1String("brand_new")) return trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("একদম নতুন"));
  if (*code == QLatin1String("like_new")) return trEnBn(bn, QStringLiteral("Like new"), QStringLiteral("নতুনের মতো"));
  if (*code == QLatin1String("grade_a")) return trEnBn(bn, QStringLiteral("Grade A"), QStringLiteral("গ্রেড A"));
  if (*code == QLatin1String("grade_b")) return trEnBn(bn, QStringLiteral("Grade B"), QStringLiteral("গ্রেড B"));
  if (*code == QLatin1String("grade_c")) return trEnBn(bn, QStringLiteral("Grade C"), QStringLiteral("গ্রেড C"));
  return std::nullopt;
}

// Blank text returns before parsing, and JSON that is not an object gives none. For example
// {"region": " BD "} yields "BD", while a region of only spaces yields none.
std::optional<QString> unitRegion(const std::optional<QString> &attrsJson) {
  const QString text = unitLabelsTrimmed(attrsJson);
  if (text.isEmpty()) return std::nullopt;
  const std::optional<Json> doc = parseJson(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  const std::optional<QString> region = readString(*doc, "region");
  if (!region) return std::nullopt;
  const QString trimmed = region->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Blank parts are left out along with their separator: colour "Black", no storage and region "US"
// give "Black · US". The variant label is used only when all three parts are missing; it is never
// mixed with them.
std::optional<QString> unitVariantText(const ProductUnit &unit) {
  QStringList parts;
  const QString color = unitLabelsTrimmed(unit.color);
  if (!color.isEmpty()) parts.append(color);
  const QString storage = unitLabelsTrimmed(unit.storage);
  if (!storage.isEmpty()) parts.append(storage);
  if (const std::optional<QString> region = unitRegion(unit.attrsJson)) parts.append(*region);
  if (!parts.isEmpty()) return parts.join(QStringLiteral(" · "));
  const QString label = unitLabelsTrimmed(unit.variantLabel);
  if (label.isEmpty()) return std::nullopt;
  return label;
}

QString unitIdentifierText(const ProductUnit &unit, bool bn) {
  const QString imei = unitLabelsTrimmed(unit.imei);
  if (!imei.isEmpty()) return imei;
  const QString serial = unitLabelsTrimmed(unit.serialNo);
  if (!serial.isEmpty()) return serial;
  return trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস"));
}

QString unitCostText(const ProductUnit &unit, bool bn) {
  const std::optional<qint64> cost = unitLabelsCost(unit);
  if (!cost) return trEnBn(bn, QStringLiteral("Not recorded"), QStringLiteral("রেকর্ড করা হয়নি"));
  return unitLabelsMoney(*cost, bn);
}

// Works in minor units and may be zero or negative. A price of 5000000 with a cost of 4000000
// gives 1000000. A missing price counts as 0 and so gives no margin.
std::optional<qint64> unitMarginMinor(const ProductUnit &unit) {
  const std::optional<qint64> cost = unitLabelsCost(unit);
  const qint64 price = unit.sellingPriceMinor.value_or(0);
  if (!cost || price < 1) return std::nullopt;
  return price - *cost;
}

std::optional<qint64> unitMarginPerMille(const ProductUnit &unit) {
  const std::optional<qint64> margin = unitMarginMinor(unit);
  if (!margin) return std::nullopt;
  // A margin exists only with a price of at least 1, so the optional holds a value here and the
  // divisor is not zero. Cost 15 and price 16 give 1000 / 16 = 62.5, rounded to 63; cost 17 gives
  // -63.
  return mulDiv(*margin, 1000, *unit.sellingPriceMinor, RoundingMode::halfAwayFromZero);
}

std::optional<QString> unitMarginText(const ProductUnit &unit, bool bn) {
  const std::optional<qint64> margin = unitMarginMinor(unit);
  const std::optional<qint64> perMille = unitMarginPerMille(unit);
  if (!margin || !perMille) return std::nullopt;
  // The sign is taken off before splitting, because / and % on a negative number would each carry
  // a minus. 125 becomes "12.5%", and so does -125.
  const qint64 tenths = *perMille < 0 ? -*perMille : *perMille;
  const QString pct = QStringLiteral("%1.%2%").arg(tenths / 10).arg(tenths % 10);
  const QString amount = unitLabelsMoney(*margin < 0 ? -*margin : *margin, bn);
  // The sign comes from the margin and not from the rounded percentage: a loss of 1 on a price of
  // 10000 rounds to 0.0% but is still worded as a loss. A margin of exactly zero takes the plus
  // form.
  if (*margin >= 0) return QStringLiteral("+%1 (%2)").arg(amount, pct);
  return QStringLiteral("\u2212%1 %2 (%3)").arg(amount, trEnBn(bn, QStringLiteral("loss"), QStringLiteral("লোকসান")), pct);
}

// Breaking even is not a loss, and neither is a unit whose margin is unknown.
bool unitIsLosingMoney(const ProductUnit &unit) {
  const std::optional<qint64> margin = unitMarginMinor(unit);
  return margin && *margin < 0;
}

QStringList unitOwnPhotoKeys(const std::optional<QString> &photoKeysJson) {
  QStringList keys;
  if (!photoKeysJson || photoKeysJson->isEmpty()) return keys;
  const std::optional<Json> doc = parseJson(*photoKeysJson);
  if (!doc || !doc->is_array()) return keys;
  for (const Json &item : *doc) {
    // Entries without text are skipped, so a position in the result can be lower than in the JSON
    // list.
    const std::optional<QString> key = readString(item);
    if (key && !key->isEmpty()) keys.append(*key);
  }
  return keys;
}

std::optional<QString> buildUnitPhotoUrl(const std::optional<QString> &tenantId,
                                         const std::optional<QString> &photoKeysJson, const QString &unitId,
                                         const std::optional<QString> &apiOrigin, int index) {
  if (!apiOrigin || apiOrigin->isEmpty() || !tenantId || tenantId->isEmpty()) return std::nullopt;
  // The keys only decide whether there is an address at all; none of them goes into it, and index
  // is not compared with their number.
  if (unitOwnPhotoKeys(photoKeysJson).isEmpty()) return std::nullopt;
  QString origin = *apiOrigin;
  // The path appended below starts with its own slash. Only one trailing slash is removed.
  if (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  QString url = origin + QStringLiteral("/api/public/product-units/") +
                QString::fromLatin1(QUrl::toPercentEncoding(unitId)) + QStringLiteral("/photo?virarozi_id=") +
                QString::fromLatin1(QUrl::toPercentEncoding(*tenantId));
  // An index below 1 adds nothing, so 0 and negative values give the same address.
  if (index >= 1) url += QStringLiteral("&i=") + QString::number(index);
  return url;
}

// The result is a plain string built from the tenant and workspace as they are at the call; it
// does not follow a later switch of workspace. A tenant without a value is passed on as none,
// which makes the builder return none.
std::optional<QString> activeUnitPhotoUrl(ProviderContainer &container, const ProductUnit &unit, int index) {
  const AsyncValue<std::optional<QString>> tenant = container.read(activeViraroziIdProvider);
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  return buildUnitPhotoUrl(tenant.hasValue() ? tenant.value() : std::nullopt, unit.photosR2KeysJson, unit.id,
                           workspace ? std::optional<QString>(workspace->workerUrl) : std::nullopt, index);
}

// A non-blank image address wins even when the unit has photos of its own.
std::optional<QString> unitPictureUrl(ProviderContainer &container, const ProductUnit &unit) {
  const QString imageUrl = unit.imageUrl.value_or(QString()).trimmed();
  if (!imageUrl.isEmpty()) return imageUrl;
  return activeUnitPhotoUrl(container, unit);
}

// The Bengali grade letters are spelled in Bengali script here, while unitConditionLabel leaves
// them Latin. Codes and English wording are the same in both, so a new grade belongs in both
// tables.
std::optional<QString> unitGradeOptionLabel(const std::optional<QString> &code, bool bn) {
  if (!code) return std::nullopt;
  if (*code == QLatin1String("brand_new")) return trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("একদম নতুন"));
  if (*code == QLatin1String("like_new")) return trEnBn(bn, QStringLiteral("Like new"), QStringLiteral("নতুনের মতো"));
  if (*code == QLatin1String("grade_a")) return trEnBn(bn, QStringLiteral("Grade A"), QStringLiteral("গ্রেড এ"));
  if (*code == QLatin1String("grade_b")) return trEnBn(bn, QStringLiteral("Grade B"), QStringLiteral("গ্রেড বি"));
  if (*code == QLatin1String("grade_c")) return trEnBn(bn, QStringLiteral("Grade C"), QStringLiteral("গ্রেড সি"));
  return std::nullopt;
}

}  // namespace tavro
