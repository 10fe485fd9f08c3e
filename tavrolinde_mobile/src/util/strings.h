// Barcodes as scanned or typed, and numbers shown in the interface language's digits.
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// What a barcode may hold, matched against the whole code (wholeTextRegex: a plain "$" would also accept a
// final newline).
inline constexpr const char *kBarcodePattern = "[0-9A-Za-z-]+";
inline constexpr qsizetype kBarcodeMinLength = 4;
inline constexpr qsizetype kBarcodeMaxLength = 32;

// The trimmed code when it is 4 to 32 characters of ASCII letters, digits and "-" (case kept); otherwise,
// and for an empty or missing code, nothing.
std::optional<QString> normalizeBarcode(QStringView code);
bool isValidBarcode(QStringView code);

// With `bengali`, each ASCII digit becomes its Bengali digit; without it the text is returned unchanged.
QString toBengaliDigits(const QString &text, bool bengali);

// The number's decimal text ("-1250"), in Bengali digits with `bengali` ("-১২৫০").
QString localizedInt(qint64 value, bool bengali);
// A count with its thousands grouped by commas ("5,228", "-1,250,000"), in Bengali digits with `bengali`
// ("৫,২২৮"): the same three-digit groups in both languages, as the money figures beside it are written.
QString localizedCount(qint64 value, bool bengali);

// A count as a badge shows it: nothing for none or 0, "99+" above 99.
QString badgeText(std::optional<int> count);

}  // namespace tavro
