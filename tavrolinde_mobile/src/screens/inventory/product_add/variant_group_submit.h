// Creating the variants chosen from a catalogue product as one group: one product per chosen variant, all
// under one group id, one request after another; the first refusal ends the run.
//
// A group is only the id its members share, so a run that stopped half-way is continued rather than
// repeated: the form keeps the group id and the catalogue variants already made while the pick stays, and
// the next run sends only the rest into the same group.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/net/products_values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class ProductActionsController;

// What the runs of one pick's group have made so far.
struct VariantGroupProgress {
  QString groupId;                // empty before the first run
  QStringList createdVariantIds;  // the catalogue variants already made into products of the group
  int created = 0;
  std::optional<QString> firstId;

  bool operator==(const VariantGroupProgress &) const = default;
};

struct VariantGroupResult {
  int created = 0;
  std::optional<QString> firstId;
  std::optional<ProductsError> error;
};

// Each input in order with duplicates allowed; stops at the first refusal (later inputs are not sent) and
// when `stillShown` turns false after an answer (that answer is not counted).
QCoro::Task<VariantGroupResult> createVariantGroup(std::shared_ptr<ProductActionsController> controller,
                                                   QList<CreateProductInput> inputs, std::function<bool()> stillShown);

// The inputs whose catalogue variant the group does not hold yet.
QList<CreateProductInput> remainingVariantGroupInputs(const QList<CreateProductInput> &inputs,
                                                      const VariantGroupProgress &progress);

// The progress after a run over `inputs` (the ones sent, in order) that gave `result`.
VariantGroupProgress advanceVariantGroup(VariantGroupProgress progress, const QList<CreateProductInput> &inputs,
                                         const VariantGroupResult &result);

// "3 variants added" / "৩ টি ভ্যারিয়েন্ট যোগ হয়েছে".
QString variantGroupAddedText(int count, bool bengali);
// The refusal's text, after "1 added, the rest failed: " when any of the group were made.
QString variantGroupFailureText(int created, const ProductsError &error, bool bengali);

}  // namespace tavro
