// The goods-receipt line entered as the supplier's challan counts it: packs received, cost per pack and
// units per pack as printed ("8X15's"). The group echoes how it read the pack, works out the pieces and the
// cost of one piece, and hands every new result to its host, which copies it into its own quantity and
// unit-cost fields. It keeps nothing but its three texts; the host makes the group anew for each product.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace tavro {

class LineCappedLabel;

struct GrnPackComputation {
  qint64 pieces = 0;
  qint64 costPerPieceMinor = 0;
  bool operator==(const GrnPackComputation &) const = default;
};

// Pieces are packs × units per pack, the cost of a piece the pack cost ÷ units per pack rounded down (the
// remainder is dropped). None when any input is below 1 or the pieces exceed 1,000,000.
std::optional<GrnPackComputation> computeGrnPackEntry(qint64 packCostMinor, qint64 packs, qint64 unitsPerPack);

// The line under the units-per-pack field: how the notation was read, or the hint how to type it.
struct GrnPackEcho {
  QString text;
  bool flagged = false;  // an unreadable notation: shown in the warning colour
  bool operator==(const GrnPackEcho &) const = default;
};
GrnPackEcho grnPackEchoLine(const QString &unitsText, const std::optional<QString> &dosageForm, bool bengali);

class GrnPackEntryFields final : public QWidget {
  Q_OBJECT

 public:
  using OnResult = std::function<void(const GrnPackComputation &)>;
  // `knownUnitsPerPack` seeds the units field when it is 1 or more. The language is the one in force at the
  // parent.
  GrnPackEntryFields(std::optional<qint64> knownUnitsPerPack, std::optional<QString> dosageForm, OnResult onResult,
                     QWidget *parent = nullptr);

  // The computation the three texts give now.
  std::optional<GrnPackComputation> computation() const;

 private:
  std::optional<qint64> packsValue() const;
  std::optional<qint64> unitsPerPackValue() const;
  std::optional<qint64> packCostPaisa() const;
  bool bengali() const;
  void refresh();
  void recompute();

  std::optional<QString> dosageForm_;
  OnResult onResult_;
  QLineEdit *packs_;
  QLineEdit *cost_;
  QLineEdit *unitsPerPack_;
  LineCappedLabel *echo_;
  QLabel *math_;
};

}  // namespace tavro
