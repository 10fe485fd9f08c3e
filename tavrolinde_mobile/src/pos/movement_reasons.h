// What a person reads of a stock movement's reason fields: the reason label, a short reference to the
// document that caused it, the note, the one-line summary of the ledger, and the button and route that
// open the source document. Pure.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

// The reason fields of a stock movement (JSON keys "reason_code", "reason_sub", "reason_ref",
// "reason_ref_label", "reason_ref_kind", "reason_note" and the older free-text "reason").
struct StockMovementReason {
  std::optional<QString> reasonCode;
  std::optional<QString> reasonSub;
  std::optional<QString> reasonRef;
  std::optional<QString> reasonRefLabel;
  std::optional<QString> reasonRefKind;
  std::optional<QString> reasonNote;
  std::optional<QString> reason;

  // Keys that are not texts count as absent.
  static StockMovementReason fromJson(const Json &movement);
  bool operator==(const StockMovementReason &) const = default;
};

struct MovementReasonDisplay {
  QString reasonLabel;
  std::optional<QString> reference;
  std::optional<QString> note;

  // Label, reference and note joined by "  ·  "; "—" when none is there.
  QString oneLine() const;
  bool operator==(const MovementReasonDisplay &) const = default;
};

MovementReasonDisplay movementReasonDisplay(bool bengali, const StockMovementReason &movement);
QString movementRefOpenLabel(bool bengali, const std::optional<QString> &kind);
// The route of the source document, its reference percent-encoded; none for other kinds or no reference.
std::optional<QString> movementRefRoute(const StockMovementReason &movement);
// Runs of "_" and "-" become one space, the first character upper-cased; a token of nothing else stays.
QString humanizeReasonToken(const QString &token);

}  // namespace tavro
