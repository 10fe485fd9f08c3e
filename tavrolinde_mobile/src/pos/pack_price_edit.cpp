/*
 * Parses typed taka amounts into paisa and tracks an edit of a product's pack and price against
 * the stored values. An edit starts from hydrated, passes through withPackText and
 * withPriceTouched, and is then asked what to send. The stored pack stays as it was throughout, so
 * the answers compare typed with stored. The typed price is not kept here: callers pass it in, and
 * the edit remembers only that it was touched.
 */
#include "tavrolinde_mobile/src/pos/pack_price_edit.h"

#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <algorithm>
#include <limits>

namespace tavro {

namespace pack_price_edit_detail {

// An amount over the cap has readable true and paisa 0, so paisa means something only after both
// flags are checked.
struct ReadPaisa {
  bool readable = false;
  bool overCap = false;
  qint64 paisa = 0;
};

// Digits with at most one point, read exactly; every amount beyond the cap only counts as "over".
ReadPaisa readPaisa(QStringView text) {
  QString cleaned = text.toString();
  cleaned.remove(QLatin1Char(','));
  cleaned = trimText(cleaned);
  if (cleaned.startsWith(QLatin1Char('+'))) cleaned.remove(0, 1);
  const qsizetype point = cleaned.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? cleaned : cleaned.left(point);
  const QString fraction = point < 0 ? QString() : cleaned.mid(point + 1);
  // A lone point has no digits and is unreadable, while ".5" gives 50 and "5." gives 500.
  if (whole.isEmpty() && fraction.isEmpty()) return {};
  const auto digitsOnly = [](const QString &part) {
    return std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if (!digitsOnly(whole) || !digitsOnly(fraction)) return {};
  // Anything at or above 10^13 taka-digits is over the cap; below that __int128 holds every step exactly.
  __int128 taka = 0;
  bool huge = false;
  for (QChar c : whole) {
    taka = taka * 10 + (c.unicode() - u'0');
    // This early stop only keeps a long run of digits from overflowing taka. The exact limit is
    // the paisa comparison below, which accepts 10000000000 and rejects 10000000000.01.
    if (taka > __int128(kEditMoneyCapMinor)) huge = true;
    if (huge) break;
  }
  if (huge) return {true, true, 0};
  const auto digit = [&fraction](int i) { return i < fraction.size() ? int(fraction[i].unicode() - u'0') : 0; };
  __int128 paisa = taka * 100 + digit(0) * 10 + digit(1);
  // The third decimal alone settles the rounding: 0.1249 stays at 12, and 0.995 becomes 99 + 1 =
  // 100.
  if (digit(2) >= 5) paisa += 1;
  if (paisa > __int128(kEditMoneyCapMinor)) return {true, true, 0};
  return {true, false, qint64(paisa)};
}

}  // namespace pack_price_edit_detail

std::optional<qint64> parseEditPaisa(QStringView text) {
  const pack_price_edit_detail::ReadPaisa read = pack_price_edit_detail::readPaisa(text);
  if (!read.readable || read.overCap) return std::nullopt;
  return read.paisa;
}

bool editPaisaOverCap(QStringView text) { return pack_price_edit_detail::readPaisa(text).overCap; }

QString paisaAsTakaText(qint64 paisa) {
  const bool negative = paisa < 0;
  // Adding 1 before negating keeps the smallest qint64 in range; -150 gives 149 + 1 = 150. The
  // sign is written separately because -50 has zero whole taka.
  const quint64 magnitude = negative ? quint64(-(paisa + 1)) + 1 : quint64(paisa);
  return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.') +
         QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

PackLevelNames PackLevelNames::fromJson(const std::optional<QString> &hierarchyJson) {
  const PackHierarchyEditor editor = parsePackHierarchyEditor(hierarchyJson);
  return PackLevelNames{editor.boxName, editor.stripName, editor.pieceName};
}

std::optional<QString> PackLevelNames::hierarchyFor(const PackSpec &spec) const {
  PackHierarchyNames names;
  if (!trimText(boxName).isEmpty()) names.boxName = boxName;
  if (!trimText(stripName).isEmpty()) names.stripName = stripName;
  if (!trimText(pieceName).isEmpty()) names.pieceName = pieceName;
  return buildPackHierarchyJson(spec.piecesPerStrip, spec.stripsPerBox, names);
}

// Members are initialised in the order the struct declares them, and the last three read packSize
// and hierarchyJson, so those two must stay declared first.
StoredPack::StoredPack(qint64 size, std::optional<QString> hierarchy)
    : packSize(size),
      hierarchyJson(std::move(hierarchy)),
      factor(std::max<qint64>(1, packFactorWithUom(packSize, hierarchyJson))),
      levelNames(PackLevelNames::fromJson(hierarchyJson)),
      packText(packTextFromStored(packSize, hierarchyJson)) {}

PackPriceEdit PackPriceEdit::hydrated(const StoredPack &stored) {
  PackPriceEdit edit;
  edit.stored_ = stored;
  edit.entry_ = PackEntry::read(stored.packText, PackEntry::singlePiece());
  return edit;
}

PackPriceEdit PackPriceEdit::withPackText(const QString &text) const {
  PackPriceEdit next = *this;
  next.entry_ = PackEntry::read(text, entry_);
  next.packTouched_ = true;
  // Clearing the field still counts as touching it; this flag makes factor fall back to the stored
  // pack and keeps size and hierarchy from being sent.
  next.packDraftBlank_ = trimText(text).isEmpty();
  return next;
}

PackPriceEdit PackPriceEdit::withPriceTouched(bool touched) const {
  PackPriceEdit next = *this;
  next.priceTouched_ = touched;
  return next;
}

qint64 PackPriceEdit::factor() const {
  return packTouched_ && !packDraftBlank_ ? std::max<qint64>(1, entry_.factor()) : stored_.factor;
}

qint64 PackPriceEdit::storedPackPrice(qint64 perPieceMinor) const {
  if (perPieceMinor < 0) return 0;
  qint64 price = 0;
  // Neither operand is negative, so an overflow can only be upward and the largest value is the
  // right limit.
  if (__builtin_mul_overflow(perPieceMinor, std::max<qint64>(factor(), 1), &price)) return std::numeric_limits<qint64>::max();
  return price;
}

std::optional<qint64> PackPriceEdit::packSizeToSend(bool applies) const {
  if (!applies || !packTouched_ || packDraftBlank_) return std::nullopt;
  if (entry_.spec().packSize == stored_.packSize) return std::nullopt;
  return entry_.spec().packSize;
}

std::optional<qint64> PackPriceEdit::sellingPriceToSend(std::optional<qint64> perPieceMinor, qint64 storedSellingMinor) const {
  if (!priceTouched_ || !perPieceMinor) return std::nullopt;
  // The multiplier follows the typed pack: 1200 a piece with a pack of 10 retyped as 20 gives
  // 24000.
  const qint64 pack = storedPackPrice(*perPieceMinor);
  if (pack == storedSellingMinor) return std::nullopt;
  return pack;
}

HierarchyChange PackPriceEdit::hierarchyToSend(bool writable) const {
  if (!writable || !packTouched_ || packDraftBlank_) return {};
  std::optional<QString> json = stored_.levelNames.hierarchyFor(entry_.spec());
  // Compared as text, so the same hierarchy spelled differently counts as a change.
  if (json == stored_.hierarchyJson) return {};
  return {true, std::move(json)};
}

std::optional<qint64> PackPriceEdit::rederivedPerPiece(qint64 storedSellingMinor) const {
  if (!packTouched_ || packDraftBlank_) return std::nullopt;
  // The pack price stays and the piece price moves: 12000 stored for 10 pieces, retyped as 20,
  // gives 600. The floor of 1 keeps the division defined.
  const qint64 entryFactor = std::max<qint64>(1, entry_.factor());
  if (entryFactor == stored_.factor) return std::nullopt;
  return std::max<qint64>(storedSellingMinor, 0) / entryFactor;
}

}  // namespace tavro
