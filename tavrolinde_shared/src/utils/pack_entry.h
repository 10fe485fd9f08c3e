// Pack notation as shop staff type it from a supplier's invoice (3x10, 8X15's, 30's, 100ML, 1 bottle),
// read into a PackSpec; the pack field's entry that keeps the last good pack while the text is unreadable;
// the catalogue item's pack notation; and how a pack is echoed back under the field.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

namespace tavro {

// Pieces (or units) in one pack, 1 to 10000.
struct PackSpec {
  qint64 packSize = 1;
  std::optional<qint64> stripsPerBox;    // only for a box of strips (both counts at least 2)
  std::optional<qint64> piecesPerStrip;  // only when the strip holds at least 2
  std::optional<QString> containerWord;  // a canonical container word ("bottle", "tablet") or a measure unit ("ml")

  bool operator==(const PackSpec &other) const = default;

  // "PackSpec(packSize: 30, stripsPerBox: 3, piecesPerStrip: 10, containerWord: null)".
  QString toString() const;
};

// Combines pack size, strips per box, pieces per strip and container word, in this order.
size_t qHash(const PackSpec &spec, size_t seed = 0) noexcept;

// Nothing for a text that reads as no pack, or whose counts are out of range or do not fit an integer.
std::optional<PackSpec> parsePackSpec(const QString &text);

// True when the trimmed, lower-cased text is one of the measure units: mcg, md, mg, ml, gm, gr, iu, cc, kg,
// ltr, l, g.
bool isMeasureUom(const QString &text);

// What a pack field holds: the pack in force and whether the typed text was unreadable (the previous pack
// then stays in force so the form keeps the last good pack while it shows its hint).
class PackEntry {
 public:
  // The entry of an empty field: one piece, valid.
  PackEntry() = default;
  PackEntry(PackSpec spec, bool invalid) : spec_(std::move(spec)), invalid_(invalid) {}

  static PackEntry singlePiece() { return PackEntry(); }

  // Blank text gives the single piece; unreadable text keeps `previous`'s pack, marked invalid.
  static PackEntry read(const QString &typed, const PackEntry &previous);

  const PackSpec &spec() const { return spec_; }
  bool invalid() const { return invalid_; }

  // The box / strip / piece hierarchy of the pack when the product's form uses one; nothing without the
  // flag or when the pack has neither a strip nor a box level.
  std::optional<QString> hierarchyJson(bool formUsesPackHierarchy) const;

  // Pieces in one pack, the hierarchy applied.
  qint64 factor() const;

  // The price of one pack from the price of one piece: 0 for a negative price, else price × factor (held at
  // the largest qint64 rather than wrapped).
  qint64 storedPackPrice(qint64 piecePriceMinor) const;

  bool operator==(const PackEntry &other) const = default;

 private:
  PackSpec spec_;
  bool invalid_ = false;
};

// A catalogue item's pack as notation text: "10" for strip forms counted in pieces, "100ml" for a measure,
// otherwise "1". `semanticsName` is the name of the form's loose semantics ("strip", "unit", ...).
QString catalogPackNotation(const std::optional<QString> &unit, qint64 packSize, const QString &semanticsName);

// How a pack is echoed back under the field.
struct PackEchoSingle {
  bool operator==(const PackEchoSingle &) const = default;
};
struct PackEchoFlat {
  qint64 count = 0;
  bool stripForm = false;  // the form sells by the strip although no strip was typed
  bool operator==(const PackEchoFlat &) const = default;
};
struct PackEchoStripOnly {
  qint64 piecesPerStrip = 0;
  bool operator==(const PackEchoStripOnly &) const = default;
};
struct PackEchoStripInBox {
  qint64 stripsPerBox = 0;
  qint64 piecesPerStrip = 0;
  qint64 total = 0;
  bool operator==(const PackEchoStripInBox &) const = default;
};
using PackEchoShape = std::variant<PackEchoSingle, PackEchoFlat, PackEchoStripOnly, PackEchoStripInBox>;

PackEchoShape packEchoShape(const PackSpec &spec, bool stripForm);

}  // namespace tavro
