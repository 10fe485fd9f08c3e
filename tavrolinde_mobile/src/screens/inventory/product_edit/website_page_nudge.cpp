/*
 * Builds a small note with a button that leads to a product's edit page, or hides itself when
 * there is nothing to say. The constructor decides once whether the note applies; a click turns
 * the product id into a location with editLocation() and hands it to the callback.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_nudge_p.h"

#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

// Percent-encoding keeps the id inside one path segment: "a/b 1" becomes "a%2Fb%201", so a slash
// in an id cannot start a new segment.
QString WebsitePageNudge::editLocation(const QString &productId) {
  return QStringLiteral("/home/inventory/products/") + QString::fromUtf8(QUrl::toPercentEncoding(productId)) +
         QStringLiteral("/edit");
}

WebsitePageNudge::WebsitePageNudge(ProviderContainer &container, QString productId, bool listed, bool bengali,
                                   std::function<void(const QString &)> openEditPage, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("website-page-nudge"));
  // The provider is read for a listed product alone, and just this once: if either answer changes
  // later, the widget has to be made anew.
  applies_ = listed && container.read(websiteProseEditorVerticalProvider);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(4);
  if (!applies_) {
    // An explicit hide() stays in force when the parent is shown, so a note that does not apply
    // never appears with the page around it.
    hide();
    return;
  }
  auto *note = new QLabel(trEnBn(bengali, QStringLiteral("It is live on your website with just a name, a price and a photo."),
                                 QStringLiteral("এটি এখন শুধু নাম, দাম আর একটি ছবি নিয়ে আপনার ওয়েবসাইটে দেখা যাচ্ছে।")),
                          this);
  note->setObjectName(QStringLiteral("website-page-nudge-note"));
  note->setWordWrap(true);
  note->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(note, ColorToken::fgMuted);
  column->addWidget(note);
  auto *write = new QPushButton(themedIcon(QStringLiteral("pencil-square"), ColorToken::accent, this),
                                trEnBn(bengali, QStringLiteral("Write its website page"), QStringLiteral("এর ওয়েবসাইট পেজ লিখুন")), this);
  write->setObjectName(QStringLiteral("product-created-website-page"));
  write->setProperty("variant", QStringLiteral("text"));
  write->setMinimumHeight(48);
  write->setCursor(Qt::PointingHandCursor);
  // The lambda owns the id and the callback, because the constructor's arguments are gone by the
  // time of a click. With an empty callback the click does nothing.
  connect(write, &QPushButton::clicked, this, [id = std::move(productId), open = std::move(openEditPage)] {
    if (open) open(editLocation(id));
  });
  auto *row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(write);
  row->addStretch(1);
  column->addLayout(row);
}

}  // namespace tavro
