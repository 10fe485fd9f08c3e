// The money of a receipt line: typed taka turned into paisa exactly (a third decimal is refused, never
// rounded), each entry's error carrying its field's label, the discount cap of a line, and the cost, MRP
// and charge (VAT and discount) inputs of the line sheet.
#pragma once

#include "tavrolinde_mobile/src/util/validators.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QDate>

class QLabel;
class QLineEdit;

#include "tavrolinde_shared/src/tokens/color_token.h"

class QLabel;

namespace tavro {

class Clock;
struct TextStyle;

// The receiving sheets' small building blocks (the receipt line sheet and the add-batch sheet).
// A word-wrapped plain-text label in a token colour.
QLabel *receiveSheetText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                         std::optional<int> weight = std::nullopt);
// The field's muted label above it and its help text below; the label is also the field's accessible name.
QWidget *receiveSheetLabelled(const QString &label, QWidget *field, QWidget *parent,
                              const std::optional<QString> &help = std::nullopt);
// A tinted box of one text, hidden until it has something to say.
QLabel *receiveSheetToneBox(const QString &key, ColorToken tone, ColorToken background, QWidget *parent,
                            const QString &text = {});
// "Quantity", naming the base unit stock is counted in when the product has one: "Quantity (tablet)".
QString receiveQuantityLabel(const QString &uom, bool bengali);
// The warning of a lot whose expiry day ended before today (Dhaka): it is received, but never sold.
QString receiveExpiredWarningText(const QString &date, bool bengali);
// Whether a picked expiry day ended before today's Dhaka day (a lot expiring today still sells today).
bool receiveExpiryPassed(const std::optional<QDate> &expiry, const Clock &clock);

// An error text, or the amount (both absent for a blank text).
struct BatchReceiveEntry {
  std::optional<QString> error;
  std::optional<qint64> paisa;
  bool operator==(const BatchReceiveEntry &) const = default;
};

inline constexpr qint64 kReceiveCostMaxPaisa = 1'000'000'000'000;
inline constexpr qint64 kReceiveChargeMaxPaisa = 1'000'000'000;

BatchReceiveEntry batchReceiveCostEntry(const QString &text, bool isBn = false);
BatchReceiveEntry batchReceiveMrpEntry(const QString &text, bool isBn);
BatchReceiveEntry batchReceiveVatEntry(const QString &text, bool isBn);
// Above the goods plus the VAT (when at least 1 paisa) is refused; without a goods total there is no cap.
BatchReceiveEntry batchReceiveDiscountEntry(const QString &text, bool isBn, qint64 goodsMinor,
                                            std::optional<qint64> vatMinor);
// The validator's own result for an MRP (zero refused).
PaisaValidationResult batchReceiveMrpPaisa(const QString &text, bool isBn);
// Whether a unit cost is above the MRP shared over the pack: c ≥ 1, p ≥ 2, m ≥ 1 and c × p > m.
bool batchReceivePackHintShows(qint64 costPaisa, qint64 packSize, qint64 mrpPaisa);

// Keeps only what `keep` accepts, at most `maxLength` characters, where the cursor was.
void filterReceiveInput(QLineEdit *input, const std::function<bool(QChar)> &keep, int maxLength);
// The taka filter of the receive forms: digits and ".", at most 14 characters.
void takaReceiveFilter(QLineEdit *input);

}  // namespace tavro
