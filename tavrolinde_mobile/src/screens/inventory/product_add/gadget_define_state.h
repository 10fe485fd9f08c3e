// What the owner-defined variants sheet holds while it is open, and the rules read from it: the
// combinations of the options, the per-combination entries kept by combination key (so a row keeps its
// typed price while values come and go), the pending rows, each row's error, the block reason and whether
// a submit may start. No widgets: the sheet renders from this and writes the owner's edits into it.
#pragma once

#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The value suggestions for an option's name: colours, storage sizes, memory sizes, regions, the kinds of
// a "type", "connectivity" or "edition" option, or none.
QStringList gadgetDefineValueSuggestions(const QString &optionName);

struct GadgetDefineRowEntry {
  bool selected = true;
  QString priceText;
  bool priceEdited = false;
  QString listPriceText;
  QString barcodeText;
};

struct GadgetDefineCombo {
  QString key;  // the frozen attributes JSON of the pairs; empty when none
  FreeformVariantPairs pairs;
};

class GadgetDefineState {
 public:
  GadgetDefineState(QString baseName, bool convertMode, QString basePriceText);

  // Recomputes the combinations from the options and makes the entries of new keys (from the base price
  // of this moment). Call after every edit of the options.
  void recompute();

  QList<VariantOption> &options() { return options_; }
  const QList<VariantOption> &options() const { return options_; }
  void addOption();
  void removeOption(int index);

  const QList<GadgetDefineCombo> &combos() const { return combos_; }
  // Set when the options make more combinations than are built; no combination is held then.
  const std::optional<TooManyVariantCombos> &tooMany() const { return tooMany_; }
  // The entry of a key, made from the base price now when it is missing.
  GadgetDefineRowEntry &entry(const QString &key);

  const QString &basePriceText() const { return basePriceText_; }
  // Every entry whose price was not typed by hand follows the base price; hand-typed ones stay.
  void setBasePriceText(const QString &text);
  void setRowPriceText(const QString &key, const QString &text);

  bool convertMode() const { return convertMode_; }
  bool showListPrice = false;
  QSet<QString> createdKeys;
  std::optional<QString> groupId;
  bool submitting = false;
  std::optional<QString> errorText;
  int createdCount = 0;
  std::optional<QString> currentKey;
  std::optional<CatalogColourwayPrefill> prefill;

  // The current key while some combination has it (convert mode only).
  std::optional<QString> effectiveCurrentKey() const;
  bool isCreated(const QString &key) const { return createdKeys.contains(key); }
  // In combination order: not created, not the current row, and ticked (every one in convert mode).
  QList<GadgetDefineCombo> pending() const;
  // The current row still to be put into the group after other rows were made (its convert step failed):
  // a submit retries it even with nothing else pending.
  bool convertRetryPending() const;
  std::optional<QString> rowError(const GadgetDefineCombo &combo, bool bengali) const;
  std::optional<QString> blockReason(bool bengali) const;
  bool canSubmit() const;

  // The list price sent for an entry: only with the switch on, a readable text, and 1 or more.
  std::optional<qint64> listPriceMinor(const GadgetDefineRowEntry &entry) const;
  QString summary(bool bengali) const;

 private:
  bool hasRowErrors() const;

  QString baseName_;
  bool convertMode_;
  QString basePriceText_;
  QList<VariantOption> options_;
  QList<GadgetDefineCombo> combos_;
  std::optional<TooManyVariantCombos> tooMany_;
  QHash<QString, GadgetDefineRowEntry> entries_;  // never pruned: a combination that comes back finds its entry
};

// "Too many combinations …" naming the count the options would make and the most that are built.
QString gadgetDefineTooManyText(const TooManyVariantCombos &tooMany, bool bengali);

}  // namespace tavro
