// Labels printed by the in-store scale: an EAN-13 from the number range 20–29 that holds the scale's item
// number (PLU) and the weight or the price of the weighed portion.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// What the five value digits of a scale label mean: `weight` is thousandths of the product's unit (grams
// of a kilogram product), `price` is the portion's price in paisa.
enum class ScaleValueMode { weight, price };

// "ScaleValueMode.weight", "ScaleValueMode.price".
QString toString(ScaleValueMode mode);

struct ScaleBarcodeParse {
  QString plu;  // label digits 3–7, leading zeros kept
  ScaleValueMode mode = ScaleValueMode::weight;
  qint64 value = 0;  // label digits 8–12, 1 to 99999

  bool operator==(const ScaleBarcodeParse &other) const = default;
};

// Prefixes 20–24 are price labels, 25–29 weight labels; anything else is none.
std::optional<ScaleValueMode> modeForScalePrefix(QStringView twoDigits);

// Exactly 13 ASCII digits (untrimmed) whose last digit is the EAN-13 check digit of the first twelve.
bool ean13CheckDigitValid(QStringView text);

// The label in the trimmed text, or none when it is not a scale label (wrong length or characters, a prefix
// outside 20–29, a wrong check digit, or a value of 0).
std::optional<ScaleBarcodeParse> parseScaleBarcode(QStringView text);

// The quantity to sell in thousandths of the product's unit, or none: none for a product not sold by weight
// or volume; a weight label's value as it is; a price label's value × 1000 ÷ the product's price per unit,
// rounded half away from zero, none when that price is missing, 0 or less, or the quantity rounds to 0.
std::optional<qint64> scaleQtyMilliFor(const ScaleBarcodeParse &parse, const Product &product);

// The keys a PLU is looked up under: the PLU, then the PLU without its leading zeros when that is different
// and not empty.
QStringList pluLookupKeys(const QString &plu);

}  // namespace tavro
