// The label payload: the short text printed beside a product's own barcode that names a product, a
// serialized unit or a batch, and that the counter reads back when the label is scanned. Also the EAN-13
// check and the two character shapes the label and scan rules share.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// The order is the index. product, unit and batch are written with the tags "p", "u" and "b"; raw has no tag.
enum class LabelCodeKind { product, unit, batch, raw };

// "LabelCodeKind.product" and so on.
QString toString(LabelCodeKind kind);

// An immutable payload value. `value` is the product id, the unit's code, or the trimmed scanned text of
// a raw code; `productId` and `batchId` are set on batch codes only.
struct LabelCode {
  LabelCodeKind kind = LabelCodeKind::raw;
  std::optional<QString> value;
  std::optional<QString> productId;
  std::optional<QString> batchId;

  static LabelCode product(const QString &productId);
  static LabelCode unit(const QString &unitCode);
  static LabelCode batch(const QString &productId, const QString &batchId);
  static LabelCode raw(const QString &text);

  bool operator==(const LabelCode &other) const = default;
};

// The payload text: "pos1|p|<id>", "pos1|u|<code>" or "pos1|b|<product id>:<batch id>". Fields are written
// as they are: nothing is trimmed or escaped. Throws std::invalid_argument (a programming fault) for a raw
// code, a batch code without both ids, or a product or unit code without a value.
QString encodeLabelCode(const LabelCode &code);

// Reads any text; a text that is not one of the three payload forms is a raw code carrying the trimmed
// text. Never fails.
LabelCode parseLabelCode(QStringView text);

// The trimmed text is 13 ASCII digits whose last digit is the check digit of the first twelve.
bool isValidEan13(QStringView text);

// The EAN-13 check digit (0–9) of exactly twelve ASCII digits, untrimmed. Throws std::invalid_argument
// "ean13CheckDigit: need exactly 12 digits" for any other text.
int ean13CheckDigit(QStringView twelveDigits);

// The shape of a barcode that may be stored on a product: 4 to 32 ASCII letters, digits or hyphens, the
// whole text. Compiled once.
const QRegularExpression &barcodeRe();

// One or more printable ASCII characters (space to tilde), the whole text: drawable as Code 128.
const QRegularExpression &code128Safe();

bool isStorableBarcodeShape(QStringView text);
bool isCode128Safe(QStringView text);

}  // namespace tavro
