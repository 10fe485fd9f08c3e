// The sale's detail sheet, for this folder's files and the tests; the history screen opens it through
// openSaleDetailSheet.
#pragma once

#include "tavrolinde_mobile/src/screens/sales/sale_detail_sheet.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

class DraggableSheetController;
class ProviderContainer;

class SaleDetailSheet final : public QWidget {
 public:
  SaleDetailSheet(ProviderContainer &container, Sale sale, DraggableSheetController *scroll, std::function<void()> onClose,
                  std::function<void(SaleDetailAction)> onAction, QWidget *parent = nullptr);

  const std::optional<SaleDetail> &detail() const { return detail_; }
  // Tall enough that a dialog shows the lines and totals without scrolling first.
  QSize sizeHint() const override;

 private:
  void rebuild();
  void buildBody(QVBoxLayout *layout);

  ProviderContainer &container_;
  Sale sale_;
  std::optional<SaleDetail> detail_;
  // The sale's customer by name and phone, once known.
  std::optional<QString> customer_;
  std::function<void()> onClose_;
  std::function<void(SaleDetailAction)> onAction_;
  QWidget *refundBadgeSlot_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
