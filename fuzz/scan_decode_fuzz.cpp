// Scanned text is whatever a scanner or a keyboard sends: these decoders must survive any of it. The first
// byte picks how the rest is read: even as UTF-8 (what a keyboard wedge types), odd as raw UTF-16 code units
// (little-endian pairs), which can hold the lone surrogates a broken scanner driver produces.
#include "tavrolinde_mobile/src/labels/label_code.h"
#include "tavrolinde_mobile/src/pos/scale_barcode.h"
#include "tavrolinde_mobile/src/pos/scan_decode.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The do/while makes the check a single statement, so it can be the body of an unbraced for or if.
// The abort gives the fuzzer a crash to record with its input.
#define SCAN_FUZZ_CHECK(condition)                                                   \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "scan_decode_fuzz: check failed: %s (line %d)\n", #condition, __LINE__); \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)

// The first byte selects the decoding and is not part of the text: bytes 01 41 00 give "A" as
// UTF-16, and 00 41 gives "A" as UTF-8.
QString scanFuzzText(const uint8_t *data, size_t size) {
  if (size == 0) return QString();
  const bool utf16 = (data[0] & 1) != 0;
  ++data;
  --size;
  if (!utf16) return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  QString text;
  // Stopping at i + 1 < size leaves out an odd last byte, and building the unit by shifts gives
  // the same text on any host byte order.
  for (size_t i = 0; i + 1 < size; i += 2) text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
  return text;
}

bool scanFuzzAllDigits(const QString &text) { return tavro::isAllAsciiDigits(text); }

// An empty list passes. A key has to be usable in a lookup as it stands, and a duplicate would
// only repeat a lookup.
void checkScanKeys(const QStringList &keys) {
  QSet<QString> seen;
  for (const QString &key : keys) {
    SCAN_FUZZ_CHECK(!key.isEmpty());
    SCAN_FUZZ_CHECK(tavro::trimText(key) == key);
    SCAN_FUZZ_CHECK(tavro::isWellFormedUtf16(key));
    SCAN_FUZZ_CHECK(!seen.contains(key));
    seen.insert(key);
  }
}

// The kind decides which fields may be set. Comparisons use the trimmed text because the parser
// ignores white space around a code.
void checkLabelCode(const QString &text) {
  using namespace tavro;
  const LabelCode code = parseLabelCode(text);
  const QString trimmed = trimText(text);
  switch (code.kind) {
    case LabelCodeKind::raw:
      SCAN_FUZZ_CHECK(code.value == trimmed);
      SCAN_FUZZ_CHECK(!code.productId && !code.batchId);
      break;
    case LabelCodeKind::product:
    case LabelCodeKind::unit:
      SCAN_FUZZ_CHECK(code.value && !code.value->isEmpty());
      SCAN_FUZZ_CHECK(!code.productId && !code.batchId);
      // Encoding must give back the trimmed input, which shows that parsing dropped or changed
      // nothing.
      SCAN_FUZZ_CHECK(encodeLabelCode(code) == trimmed);
      break;
    case LabelCodeKind::batch:
      SCAN_FUZZ_CHECK(!code.value);
      // A colon is ruled out in the product id but not in the batch id, so the colon after the
      // product id marks one definite split.
      SCAN_FUZZ_CHECK(code.productId && !code.productId->isEmpty() && !code.productId->contains(u':'));
      SCAN_FUZZ_CHECK(code.batchId && !code.batchId->isEmpty());
      SCAN_FUZZ_CHECK(encodeLabelCode(code) == trimmed);
      SCAN_FUZZ_CHECK(parseLabelCode(encodeLabelCode(code)) == code);
      break;
  }
  // The reader keeps the text as it came; well-formed text stays well formed.
  if (isWellFormedUtf16(text)) {
    // An absent field is checked as an empty string and so passes.
    SCAN_FUZZ_CHECK(isWellFormedUtf16(code.value.value_or(QString())));
    SCAN_FUZZ_CHECK(isWellFormedUtf16(code.productId.value_or(QString())));
    SCAN_FUZZ_CHECK(isWellFormedUtf16(code.batchId.value_or(QString())));
  }
}

void checkScaleBarcode(const QString &text) {
  using namespace tavro;
  const auto parsed = parseScaleBarcode(text);
  if (!parsed) return;
  const QString trimmed = trimText(text);
  // This has to hold before trimmed[1] is read below: it proves that the index exists and is a
  // digit.
  SCAN_FUZZ_CHECK(trimmed.size() == 13 && scanFuzzAllDigits(trimmed));
  SCAN_FUZZ_CHECK(isValidEan13(trimmed));
  SCAN_FUZZ_CHECK(parsed->plu.size() == 5 && scanFuzzAllDigits(parsed->plu));
  SCAN_FUZZ_CHECK(parsed->value >= 1 && parsed->value <= 99999);
  // The second digit selects the mode: 0 to 4 means a price, 5 to 9 a weight, so a code starting
  // "24" carries a price and one starting "25" a weight.
  SCAN_FUZZ_CHECK(parsed->mode == (trimmed[1].unicode() <= u'4' ? ScaleValueMode::price : ScaleValueMode::weight));
  const QStringList keys = pluLookupKeys(parsed->plu);
  // The PLU exactly as printed is tried first; any other spelling of it comes after.
  SCAN_FUZZ_CHECK(!keys.isEmpty() && keys.first() == parsed->plu);
  checkScanKeys(keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace tavro;
  const QString text = scanFuzzText(data, size);

  const QStringList keys = scanLookupKeys(text);
  checkScanKeys(keys);

  const DecodedScan decoded = decodeScan(text);
  checkScanKeys(decoded.lookupKeys);
  // Both ids or neither, which is why the block below may dereference batchId after testing
  // productId alone.
  SCAN_FUZZ_CHECK(decoded.productId.has_value() == decoded.batchId.has_value());
  if (decoded.productId) {
    // A batch label already names its product, so there is nothing left to look up.
    SCAN_FUZZ_CHECK(decoded.lookupKeys.isEmpty());
    SCAN_FUZZ_CHECK(!decoded.productId->isEmpty() && !decoded.batchId->isEmpty());
    SCAN_FUZZ_CHECK(isWellFormedUtf16(*decoded.productId) && isWellFormedUtf16(*decoded.batchId));
  }

  if (const auto stored = storableScanCode(text)) {
    SCAN_FUZZ_CHECK(isStorableBarcodeShape(*stored));
    // A code saved from this text must be among the keys a later scan of the same text looks up,
    // or the saved item would not be found.
    SCAN_FUZZ_CHECK(keys.contains(*stored));
  }

  if (const auto gtin = extractGtin(text)) {
    SCAN_FUZZ_CHECK(gtin->size() >= 8 && gtin->size() <= 14 && scanFuzzAllDigits(*gtin));
  }

  const QString sanitized = sanitizeScannedCode(text);
  SCAN_FUZZ_CHECK(isWellFormedUtf16(sanitized));
  // Rules out the ASCII control characters, such as the carriage return or tab a scanner may send
  // after a code.
  for (QChar c : sanitized) SCAN_FUZZ_CHECK(c.unicode() > 0x1F && c.unicode() != 0x7F);
  if (looksLikeScannedCode(text, false)) SCAN_FUZZ_CHECK(!sanitized.isEmpty());
  (void)looksLikeScannedCode(text, true);

  checkLabelCode(text);
  checkScaleBarcode(text);
  return 0;
}
