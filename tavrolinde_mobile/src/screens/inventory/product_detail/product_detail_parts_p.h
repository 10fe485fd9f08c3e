// The widgets behind product_detail_parts.h (DetailBadge, FlagButton, DetailWrapRow, ProductDetailHero,
// ProductDetailStats, ProductDetailSidePanel, ProductDetailSkeleton), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

// A pill in the badge's tone (background, text); no tone: sunken with accent text.
class DetailBadge final : public TokenPill {
 public:
  DetailBadge(const QString &label, std::optional<BadgeTone> tone, QWidget *parent = nullptr);
  std::optional<BadgeTone> tone() const { return tone_; }

 private:
  std::optional<BadgeTone> tone_;
};

class ProviderContainer;

// A text button with a muted leading icon, at least 48 high; disabled while busy.
class FlagButton final : public QPushButton {
 public:
  FlagButton(const QString &label, const QString &icon, std::function<void()> action, QWidget *parent = nullptr);
  void setBusy(bool busy);
  const QString &iconName() const { return icon_; }

 private:
  QString icon_;
};

// Children left to right, wrapping onto further lines `gap` apart.
class DetailWrapRow final : public QWidget {
 public:
  explicit DetailWrapRow(int gap = 6, QWidget *parent = nullptr);
  void add(QWidget *child);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int place(int width, bool apply) const;
  int gap_;
  QList<QWidget *> items_;
};

class ProductDetailHero final : public QWidget {
 public:
  ProductDetailHero(ProviderContainer &container, const Product &product, bool notPharmacy, bool outOfStock,
                    QWidget *parent = nullptr);
};

class ProductDetailStats final : public QWidget {
 public:
  ProductDetailStats(ProviderContainer &container, const Product &product, qint64 totalStock, bool notPharmacy,
                     bool gadget, BusinessVertical vertical, std::optional<qint64> modelTotal,
                     std::optional<qint64> variantCount, QWidget *parent = nullptr);
};

class ProductDetailSidePanel final : public QWidget {
 public:
  ProductDetailSidePanel(const Product &product, qint64 totalStock, bool outOfStock, bool notPharmacy,
                         QWidget *parent = nullptr);
};

// The page's two-column frame with placeholder blocks, while the product loads.
class ProductDetailSkeleton final : public QWidget {
 public:
  explicit ProductDetailSkeleton(QWidget *parent = nullptr);
};

}  // namespace tavro
