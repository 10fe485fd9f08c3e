// The pack and the price of a stored product while it is edited: the stored pack beside the pack being
// typed, and which of pack size, selling price and pack hierarchy a save then sends. All arithmetic is on
// paisa and piece counts; a division truncates.
//
// Staff type the pack as the invoice prints it (3x10, 30s) and the price of one piece; the product keeps
// the pack size, its hierarchy and the price of the whole pack. Nothing the user did not change is sent: a
// pack of 3 at Tk 10.00 shows Tk 3.33 a piece, and saving it untouched leaves Tk 10.00, not Tk 9.99.
#pragma once

#include "tavrolinde_shared/src/utils/pack_entry.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

// The names of the levels of a stored hierarchy; empty where the hierarchy has no such level.
struct PackLevelNames {
  QString boxName;
  QString stripName;
  QString pieceName;

  static PackLevelNames fromJson(const std::optional<QString> &hierarchyJson);
  // The hierarchy of `spec` under these names (blank names take the defaults); none when the spec needs no
  // level above the piece.
  std::optional<QString> hierarchyFor(const PackSpec &spec) const;

  bool operator==(const PackLevelNames &) const = default;
};

// The pack as the product row stores it, with what follows from it.
struct StoredPack {
  qint64 packSize = 1;
  std::optional<QString> hierarchyJson;
  qint64 factor = 1;  // pieces in one pack, the hierarchy applied; at least 1
  PackLevelNames levelNames;
  QString packText;  // "10x10", "30"

  StoredPack() = default;
  StoredPack(qint64 packSize, std::optional<QString> hierarchyJson);

  bool operator==(const StoredPack &) const = default;
};

// Whether the hierarchy is to be written, and the value then (none clears the stored one).
struct HierarchyChange {
  bool changed = false;
  std::optional<QString> json;

  bool operator==(const HierarchyChange &) const = default;
};

// Immutable: every change is a copy.
class PackPriceEdit {
 public:
  PackPriceEdit() = default;
  static PackPriceEdit hydrated(const StoredPack &stored);

  const StoredPack &stored() const { return stored_; }
  const PackEntry &entry() const { return entry_; }
  bool packTouched() const { return packTouched_; }
  bool priceTouched() const { return priceTouched_; }
  bool packDraftBlank() const { return packDraftBlank_; }

  PackPriceEdit withPackText(const QString &text) const;
  PackPriceEdit withPriceTouched(bool touched) const;

  // The typed pack's pieces once it was edited and is not blank, else the stored factor.
  qint64 factor() const;
  // 0 for a negative price of one piece, else that price times the factor (held at the largest qint64).
  qint64 storedPackPrice(qint64 perPieceMinor) const;
  std::optional<qint64> packSizeToSend(bool applies) const;
  std::optional<qint64> sellingPriceToSend(std::optional<qint64> perPieceMinor, qint64 storedSellingMinor) const;
  HierarchyChange hierarchyToSend(bool writable) const;
  // The price of one piece once the typed pack changed the factor, the pack price as stored; else none.
  std::optional<qint64> rederivedPerPiece(qint64 storedSellingMinor) const;

  bool operator==(const PackPriceEdit &) const = default;

 private:
  StoredPack stored_;
  PackEntry entry_;
  bool packTouched_ = false;
  bool priceTouched_ = false;
  bool packDraftBlank_ = false;
};

// 10,000,000,000 taka, the largest price or cost a product takes.
inline constexpr qint64 kEditMoneyCapMinor = 1'000'000'000'000;

// A typed taka amount in paisa, read exactly from its decimal digits (commas dropped, trimmed) and rounded
// to the nearest paisa, halves away from zero: "1,234.5" gives 123450 and "0.125" gives 13. Blank,
// unreadable and negative texts, and amounts above the cap, give none.
std::optional<qint64> parseEditPaisa(QStringView text);
// True when the text reads as an amount (as above) whose paisa exceed the cap.
bool editPaisaOverCap(QStringView text);
// Paisa as taka with exactly two decimals: 150 gives "1.50".
QString paisaAsTakaText(qint64 paisa);

}  // namespace tavro
