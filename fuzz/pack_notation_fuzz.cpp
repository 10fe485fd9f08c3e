// Fuzzes the pack notation reader (and the unit hierarchy reader beside it) with arbitrary text, read both
// as UTF-8 and as raw UTF-16 so that lone surrogates reach the parsers. Aborts on a crash or on output that
// breaks the rules: counts out of range, a strip layout that does not multiply out to the pack size, a
// container word that is not one of the known words, or text with half a surrogate pair.
#include "tavrolinde_shared/src/utils/pack_entry.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (false)

namespace {

bool packFuzzWellFormed(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate()) {
      if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate()) return false;
      ++i;
    } else if (c.isLowSurrogate()) {
      return false;
    }
  }
  return true;
}

const QSet<QString> &packFuzzKnownWords() {
  static const QSet<QString> words = {
      // canonical container words
      "bottle", "tube", "vial", "ampoule", "sachet", "inhaler", "tin", "jar", "can", "pot", "pack", "piece",
      "tablet", "capsule", "strip",
      // measure units
      "mcg", "md", "mg", "ml", "gm", "gr", "iu", "cc", "kg", "ltr", "l", "g"};
  return words;
}

void packFuzzCheckSpec(const tavro::PackSpec &spec) {
  FUZZ_CHECK(spec.packSize >= 1 && spec.packSize <= 10000);
  if (spec.piecesPerStrip) {
    FUZZ_CHECK(*spec.piecesPerStrip >= 2);
    FUZZ_CHECK(spec.packSize % *spec.piecesPerStrip == 0);
  }
  if (spec.stripsPerBox) {
    FUZZ_CHECK(*spec.stripsPerBox >= 2);
    FUZZ_CHECK(spec.piecesPerStrip.has_value());
    FUZZ_CHECK(*spec.stripsPerBox * *spec.piecesPerStrip == spec.packSize);
  }
  if (spec.containerWord) {
    FUZZ_CHECK(packFuzzWellFormed(*spec.containerWord));
    FUZZ_CHECK(packFuzzKnownWords().contains(*spec.containerWord));
  }
  FUZZ_CHECK(packFuzzWellFormed(spec.toString()));

  // The pack field built from this spec holds exactly the pack size, its hierarchy applied.
  const tavro::PackEntry entry(spec, false);
  FUZZ_CHECK(entry.factor() == spec.packSize);
  if (std::optional<QString> json = entry.hierarchyJson(true)) {
    FUZZ_CHECK(packFuzzWellFormed(*json));
    FUZZ_CHECK(tavro::parseUomHierarchy(*json).has_value());
  }
  const tavro::PackEchoShape shape = tavro::packEchoShape(spec, true);
  if (const auto *box = std::get_if<tavro::PackEchoStripInBox>(&shape)) {
    FUZZ_CHECK(box->total == box->stripsPerBox * box->piecesPerStrip);
  }
}

void packFuzzOne(const QString &text) {
  const std::optional<tavro::PackSpec> spec = tavro::parsePackSpec(text);
  if (spec) packFuzzCheckSpec(*spec);
  FUZZ_CHECK(tavro::parsePackSpec(text) == spec);  // no hidden state

  const tavro::PackEntry previous(tavro::PackSpec{30, 3, 10, std::nullopt}, false);
  const tavro::PackEntry read = tavro::PackEntry::read(text, previous);
  if (read.invalid()) {
    FUZZ_CHECK(read.spec() == previous.spec());
  } else {
    packFuzzCheckSpec(read.spec());
  }

  const QString notation = tavro::catalogPackNotation(text, 10, QStringLiteral("strip"));
  FUZZ_CHECK(packFuzzWellFormed(notation) && !notation.isEmpty());

  if (std::optional<tavro::UomHierarchy> hierarchy = tavro::parseUomHierarchy(text)) {
    FUZZ_CHECK(!hierarchy->levels.isEmpty());
    for (const QString &uom : tavro::sellableUoms(*hierarchy)) {
      const std::optional<qint64> units = tavro::baseUnitsPerUom(*hierarchy, uom);
      FUZZ_CHECK(units.has_value() && *units >= 1);
    }
    FUZZ_CHECK(tavro::packFactorWithUom(0, text) >= 1);
    const tavro::PackHierarchyEditor editor = tavro::parsePackHierarchyEditor(text);
    FUZZ_CHECK(packFuzzWellFormed(editor.boxName) && packFuzzWellFormed(editor.stripName));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  packFuzzOne(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
  QString units(qsizetype(size / 2), Qt::Uninitialized);
  if (size >= 2) std::memcpy(units.data(), data, (size / 2) * 2);
  packFuzzOne(units);
  return 0;
}
