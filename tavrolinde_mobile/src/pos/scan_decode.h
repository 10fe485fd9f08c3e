// What a scanned or typed code means to the till: the keys a product is looked up under, or the product and
// batch of one of the shop's own batch labels. A code arrives as plain text from a keyboard-wedge scanner
// or the keyboard; it may be a label payload ("pos1|…"), a GS1 code carrying a GTIN (a Digital Link, the
// "(01)" form, or an element string with an AIM identifier and group separators), a plain barcode, SKU,
// IMEI or serial number, and it may carry stray control characters or broken UTF-16.
//
// All functions are pure and never fail.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavro {

struct DecodedScan {
  // Set, both of them, for a batch label only; `lookupKeys` is then empty.
  std::optional<QString> productId;
  std::optional<QString> batchId;
  // The keys to look up, in the order to try.
  QStringList lookupKeys;
  // Set for one of the shop's own product labels ("pos1|p|<id>"): the product it names, tried by id before
  // its keys are tried as an SKU or barcode.
  std::optional<QString> labelProductId;

  bool operator==(const DecodedScan &other) const = default;
};

// The GS1 group separator, U+001D.
inline constexpr char16_t kGs1GroupSeparator = u'\u001D';

// Every C0 control character and DEL removed, every unpaired surrogate replaced by U+FFFD, and the ends
// trimmed of white space.
QString sanitizeScannedCode(QStringView raw);

// The GTIN digits in the text as they stand: 8 to 14 digits from a Digital Link path ("/01/<digits>"),
// otherwise exactly 14 after "(01)", or after identifier 01 at the start of a GS1 element string (one that
// begins with an AIM identifier such as "]d2", or holds a group separator) or directly after a separator.
std::optional<QString> extractGtin(QStringView raw);

// The ordered, duplicate-free, non-empty keys of a raw entry: the sanitized text, the GTIN, and the
// 13-digit form of a 14-digit GTIN that begins with 0.
QStringList scanLookupKeys(QStringView raw);

// A batch label gives its product and batch; a product or unit label the keys of its value; anything else
// the keys of the text as received.
DecodedScan decodeScan(QStringView raw);

// The first lookup key that may be stored as a product's barcode (4 to 32 ASCII letters, digits or hyphens),
// or none.
std::optional<QString> storableScanCode(QStringView raw);

// Whether a submitted entry is a scan rather than a search term. `fastEntry` is the terminal's verdict that
// the characters arrived at scanner speed.
bool looksLikeScannedCode(QStringView raw, bool fastEntry);

}  // namespace tavro
