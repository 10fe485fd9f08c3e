// The widgets behind catalog_result_parts.h (CatalogTintedBox, CatalogResultRow), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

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

// Empties a result area at once (out of sight and out of the widget tree); what stood there is deleted once
// the event that may still be running in it (a tap on a row) has finished.
inline void clearCatalogResultArea(QLayout *area) {
  while (QLayoutItem *item = area->takeAt(0)) {
    if (QWidget *w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    delete item;
  }
}

// The muted "No catalog match." box, keyed `key`.
inline QWidget *catalogNoMatchBox(const QString &key, bool bengali, QWidget *parent) {
  auto *box = new CatalogTintedBox(ColorToken::surfaceSunken, std::nullopt, parent);
  box->setObjectName(key);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 12, 12, 12);
  auto *text = new QLabel(trEnBn(bengali, QStringLiteral("No catalog match."), QStringLiteral("কোনো ক্যাটালগ মিল নেই।")), box);
  text->setTextFormat(Qt::PlainText);
  text->setFont(TextStyle{13, 400, QColor(), 1.4, appFontFamilies()}.font());
  bindTextColor(text, ColorToken::fgMuted);
  row->addWidget(text, 1);
  return box;
}

// The bordered box of a result list: the rows scroll inside it on a see-through list keyed `listKey`, parted
// by thin lines; the box is keyed `frameKey`. Each row is made on nextRowParent() and handed to add(); done()
// puts the list in the box at the height its rows need, at most `maxHeight` with the box's border.
class CatalogResultsBox {
 public:
  CatalogResultsBox(const QString &frameKey, const QString &listKey, QWidget *parent)
      : frame_(new CatalogTintedBox(ColorToken::surface, ColorToken::border, parent)) {
    frame_->setObjectName(frameKey);
    frameLayout_ = new QVBoxLayout(frame_);
    frameLayout_->setContentsMargins(1, 1, 1, 1);
    scroll_ = new QScrollArea(frame_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    list_->setObjectName(listKey);
    list_->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; }").arg(listKey));
    column_ = new QVBoxLayout(list_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
  }

  // The parent of the next row; the line above it, for every row but the first, is drawn now.
  QWidget *nextRowParent() {
    if (!first_) {
      auto *divider = new QFrame(list_);
      divider->setFrameShape(QFrame::HLine);
      column_->addWidget(divider);
    }
    first_ = false;
    return list_;
  }
  void add(QWidget *row) { column_->addWidget(row); }
  QWidget *done(int maxHeight) {
    scroll_->setWidget(list_);
    // The list takes only the height it needs, up to the box's limit.
    scroll_->setFixedHeight(std::min(list_->sizeHint().height(), maxHeight - 2));
    frameLayout_->addWidget(scroll_);
    return frame_;
  }

 private:
  CatalogTintedBox *frame_;
  QVBoxLayout *frameLayout_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *list_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  bool first_ = true;
};

}  // namespace catalog_search_views_detail

}  // namespace tavro
