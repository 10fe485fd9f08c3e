/*
 * Builds the bar once and then refreshes its labels, button and spinner in place. build must come
 * before the first update, which uses the stored pointers without testing them. The object is no
 * widget itself: the Qt parent owns the bar, so the pointers are good only as long as that parent
 * lives. The button's words keep the language given to build, while update takes the language anew
 * for the pending count and the total.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_confirm_bar_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

QWidget *InvoiceScanConfirmBar::build(QWidget *parent, bool bn, std::function<void()> onConfirm) {
  view_ = new TonePanel(ColorToken::surface, ColorToken::border, 0, parent);
  view_->setObjectName(QStringLiteral("invoice-scan-confirm-bar"));
  auto *barColumn = new QVBoxLayout(view_);
  barColumn->setContentsMargins(16, 8, 16, 12);
  barColumn->setSpacing(4);
  packPending_ = entryText({}, kitTextTheme().bodySmall, ColorToken::warningStrong, QStringLiteral("invoice-scan-pack-pending"), view_);
  barColumn->addWidget(packPending_);
  auto *barRow = new QHBoxLayout;
  goodsTotal_ = entryText({}, kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("invoice-scan-goods-total"), view_);
  goodsTotal_->setFont(kitFont(kitTextTheme().titleMedium, QFont::Bold));
  // The total stays on one line; the stretch gives it the free width and pushes the button to the
  // far side.
  goodsTotal_->setWordWrap(false);
  barRow->addWidget(goodsTotal_, 1);
  confirm_ = new QPushButton(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, view_), trEnBn(bn, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি")), view_);
  confirm_->setObjectName(QStringLiteral("invoice-scan-confirm"));
  confirm_->setProperty("variant", QStringLiteral("filled"));
  setEntryButtonHeight(confirm_, 48);
  confirmSpinner_ = new ButtonSpinner(18, ColorToken::accentFg, confirm_);
  confirmSpinner_->setObjectName(QStringLiteral("invoice-scan-confirm-spinner"));
  confirmSpinner_->hide();
  // With `parent` as the context, the callback can no longer run once the screen is destroyed.
  QObject::connect(confirm_, &QPushButton::clicked, parent, std::move(onConfirm));
  barRow->addWidget(confirm_);
  barColumn->addLayout(barRow);
  return view_;
}

// `busy` only switches the spinner. It does not disable the button, so a caller that wants no
// second press while busy must pass `open` as false too.
void InvoiceScanConfirmBar::update(bool bengali, bool busy, int pending, qint64 goodsMinor, bool open) {
  packPending_->setVisible(pending > 0);
  // The count is filled in after the language is chosen, as both texts have the same placeholder.
  // At 0 the label is hidden, so its wording does not matter then.
  packPending_->setText(trEnBn(bengali, QStringLiteral("%1 lines still need their unit confirmed"), QStringLiteral("%1টি লাইনের একক এখনো নিশ্চিত করা বাকি"))
                            .arg(bengali ? localizedInt(pending, true) : QString::number(pending)));
  goodsTotal_->setText(paperMoney(goodsMinor, bengali));
  confirm_->setEnabled(open);
  // While the draft is made the ring stands where the tick was, beside the words.
  ButtonSpinner::showInIconPlace(confirm_, confirmSpinner_, busy, themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, confirm_));
}

}  // namespace tavro
