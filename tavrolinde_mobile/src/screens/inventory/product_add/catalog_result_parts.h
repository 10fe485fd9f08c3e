// The pieces the add-product form's catalogue blocks share: the tinted box, the source icon, the leading
// picture of a hit and the tappable result row.
#pragma once

#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// The texts of one result row.
struct CatalogRowTexts {
  QString title;
  std::optional<QString> subtitle;  // none when all its parts are empty
  std::optional<QString> trailing;  // the MRP
  bool operator==(const CatalogRowTexts &other) const = default;
};

namespace catalog_search_views_detail {

// A box painted in a token colour with rounded corners and an optional outline.
class CatalogTintedBox final : public QFrame {
 public:
  CatalogTintedBox(ColorToken fill, std::optional<ColorToken> outline, QWidget *parent)
      : QFrame(parent), fill_(fill), outline_(outline) {}

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(box, colors.get(fill_));
    if (outline_) {
      painter.setPen(QPen(colors.get(*outline_), 1));
      painter.drawPath(box);
    }
  }

 private:
  ColorToken fill_;
  std::optional<ColorToken> outline_;
};

inline QLabel *searchIconLabel(const QString &icon, ColorToken token, int side, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFixedSize(side, side);
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(themedIcon(icon, token, parent).pixmap(side * 3 / 5, side * 3 / 5));
  return label;
}

// The picture at `url` cropped to a square, the mode's icon while it is missing or when it fails.
inline QWidget *searchLeadingPicture(const std::optional<QString> &url, const std::shared_ptr<ImageLoader> &loader,
                        const QString &icon, int side, QWidget *parent) {
  if (!url || url->isEmpty() || !loader) return searchIconLabel(icon, ColorToken::fgMuted, side, parent);
  auto *view = new NetworkImageView(loader, *url, NetworkImageView::Fit::cover, nullptr,
                                    searchIconLabel(icon, ColorToken::fgMuted, side, nullptr), 8, parent);
  view->setFixedSize(side, side);
  return view;
}

// One tappable result row.
class CatalogResultRow final : public QAbstractButton {
 public:
  // `extras` stand under the subtitle, in order.
  CatalogResultRow(const CatalogRowTexts &texts, QWidget *leading, std::function<void()> onTap, QWidget *parent,
                   const QList<QWidget *> &extras = {})
      : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(52);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    if (leading) {
      leading->setParent(this);
      leading->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *title = new LineCappedLabel(1, ColorToken::fg, this);
    title->setFont(TextStyle{14, 500, QColor(), 1.4, appFontFamilies()}.font());
    title->setText(texts.title);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    if (texts.subtitle) {
      auto *subtitle = new LineCappedLabel(1, ColorToken::fgMuted, this);
      subtitle->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
      subtitle->setText(*texts.subtitle);
      subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
      column->addWidget(subtitle);
    }
    for (QWidget *extra : extras) {
      extra->setParent(this);
      extra->setAttribute(Qt::WA_TransparentForMouseEvents);
      column->addWidget(extra, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    if (texts.trailing) {
      auto *price = new QLabel(*texts.trailing, this);
      price->setTextFormat(Qt::PlainText);
      price->setFont(TextStyle{13, 600, QColor(), 1.4, appFontFamilies()}.font());
      price->setAttribute(Qt::WA_TransparentForMouseEvents);
      bindTextColor(price, ColorToken::fg);
      row->addWidget(price, 0, Qt::AlignVCenter);
    }
    setAccessibleName(texts.subtitle ? texts.title + QStringLiteral(", ") + *texts.subtitle : texts.title);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
      if (onTap) onTap();
    });
  }

  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!underMouse() && !isDown() && !hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  }
  void enterEvent(QEnterEvent *event) override {
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent *event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }
};


}  // namespace catalog_search_views_detail
}  // namespace tavro
