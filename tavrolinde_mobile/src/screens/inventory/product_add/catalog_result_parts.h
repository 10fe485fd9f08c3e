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

#include <QLabel>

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

}  // namespace catalog_search_views_detail
}  // namespace tavro
