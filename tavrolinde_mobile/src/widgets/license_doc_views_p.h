// The widgets behind license_doc_views.h (DaysLeftChip), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QToolButton;
class QWidget;

namespace tavro {

class Router;

// The days-left chip of a row and of the detail's heading ("license-days-left-chip").
class DaysLeftChip final : public TokenPill {
  Q_OBJECT

 public:
  DaysLeftChip(std::optional<qint64> daysToExpiry, bool bn, QWidget *parent = nullptr);
  ColorToken tone() const { return tone_; }

 private:
  ColorToken tone_;
};

}  // namespace tavro
