// The widgets behind stock_operation_parts.h (StockOpCard, StockOpStatusTab), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QScrollArea>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

// A bordered card that runs `onTap` on a left click released inside it.
class StockOpCard : public TonePanel {
 public:
  StockOpCard(std::function<void()> onTap, QWidget *parent);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::function<void()> onTap_;
};

// One status's list: a spinner while loading, the danger panel with "Retry" on failure (its button named
// `<prefix>-retry`), the neutral empty panel (`<prefix>-empty`), or the cards `addCards` puts in.
class StockOpStatusTab final : public QScrollArea {
 public:
  StockOpStatusTab(QString prefix, QString errorTitle, std::function<void()> onRetry, QWidget *parent);

  void showLoading();
  void showError(std::exception_ptr error);
  void showEmpty(const StockOpEmpty &empty);
  void showCards(const std::function<void(QVBoxLayout *column, QWidget *holder)> &addCards);
  // The title the next failure shows (a language switched while the tab is open).
  void setErrorTitle(QString title) { errorTitle_ = std::move(title); }

 private:
  QVBoxLayout *startPage();

  QString prefix_;
  QString errorTitle_;
  std::function<void()> onRetry_;
};

}  // namespace tavro
