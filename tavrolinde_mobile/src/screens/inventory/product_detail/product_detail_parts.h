// The pieces of the product page that say who the product is and what it is worth: the header card, the
// price and stock tiles, the summary panel and the loading placeholder, with the small badge and flag button
// the page's cards share. They compute every figure from the product and what the page hands them and
// write nothing.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

class ProviderContainer;
struct TextStyle;

enum class BadgeTone { neutral, accent, success, warning, danger, info };

// A pill in the badge's tone (background, text); no tone: sunken with accent text.
class DetailBadge final : public TokenPill {
 public:
  DetailBadge(const QString &label, std::optional<BadgeTone> tone, QWidget *parent = nullptr);
  std::optional<BadgeTone> tone() const { return tone_; }

 private:
  std::optional<BadgeTone> tone_;
};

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

// The label in a 96-wide muted column and the value beside it.
QWidget *productMetaRow(const QString &label, const QString &value, const std::optional<QString> &icon,
                        const std::optional<QString> &valueKey, QWidget *parent);

// What the page's tiles say about a pack: pieces per pack, the singular word of one piece and its plural.
struct PackFigures {
  qint64 factor = 1;
  QString unitWord;
  QString countWord;
};
PackFigures packFiguresOf(const Product &product, bool bengali);

// The tile grid's columns at an available width: width ÷ 180, held between 2 and 4.
int productStatsColumns(int width);
// "—" in the tile of a service; the on-hand label of a variant member.
QString variantScopeLabel(const Product &product, bool bengali);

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

// Shared by the page's cards: a plain label in a style and tone.
QLabel *detailText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt);
// A bordered card of the page holding `body`.
QWidget *detailCard(QWidget *body, QWidget *parent, bool sunken = false);
// A tinted panel (warning, info, danger) with an icon and lines of text.
QWidget *detailBanner(const QString &key, ColorToken tone, const QString &icon, const std::optional<QString> &title,
                      const QString &text, QWidget *parent);

}  // namespace tavro
