/*
 * Runs one print job per press as a coroutine: it fetches the templates, gathers one list of label
 * items from the products and the units, and hands that list to printLabels(). The shared busy
 * flag ties the job to the look of the button: refresh() reads it to disable the button and show
 * the ring, and print() holds it until its last way out. The button may be destroyed during a
 * wait, so print() checks its guarded pointer before it touches the button again.
 */
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_code.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/labels.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace tavro {

// Each pass walks the list in order, so among equals the earlier template wins, and an empty list
// gives none. For example, with units and the list [default roll without "imei", non-default with
// "imei"], the first pass finds nothing and the second returns the non-default one; without units
// the default roll is returned.
std::optional<LabelTemplate> pickLabelTemplate(const QList<LabelTemplate> &templates, bool hasUnits) {
  if (templates.isEmpty()) return std::nullopt;
  if (hasUnits) {
    for (const LabelTemplate &label : templates) {
      if (label.isDefault && label.fields.fields.contains(QStringLiteral("imei"))) return label;
    }
    for (const LabelTemplate &label : templates) {
      if (label.fields.fields.contains(QStringLiteral("imei"))) return label;
    }
  }
  for (const LabelTemplate &label : templates) {
    if (label.isDefault && label.media == LabelMedia::roll) return label;
  }
  for (const LabelTemplate &label : templates) {
    if (label.media == LabelMedia::roll) return label;
  }
  // Reached only when there is no roll template; first() needs the non-empty list that the check
  // at the top ensures.
  return templates.first();
}

// Products with 3 and 0 copies and two units give 2 + 3 + 1 = 6. The floor of one matches the
// copies print() sets on an item, and it makes the total positive as soon as there is one target,
// which is what refresh() tests.
int labelTargetTotal(const QList<ProductLabelTarget> &products, const QList<UnitLabelTarget> &units) {
  int total = int(units.size());
  for (const ProductLabelTarget &target : products) total += qMax(1, target.copies);
  return total;
}

PrintLabelsButton::PrintLabelsButton(ProviderContainer &container, QList<ProductLabelTarget> products,
                                     QList<UnitLabelTarget> units, std::optional<QString> label, QWidget *parent)
    : QPushButton(parent), container_(container), products_(std::move(products)), units_(std::move(units)) {
  setObjectName(QStringLiteral("print-labels-button"));
  setProperty("variant", QStringLiteral("outlined"));
  const auto caption = [this, label](bool bn) {
    setText(label.value_or(trEnBn(bn, QStringLiteral("Print labels"), QStringLiteral("লেবেল প্রিন্ট"))));
  };
  caption(isBengaliContext(parent ? parent : this));
  // A language switched while the button shows: the default caption turns with it and the ring stays beside it.
  watchLocale(this, [this, caption] {
    caption(isBengaliContext(this));
    placeSpinner();
  });
  spinner_ = new ButtonSpinner(16, ColorToken::accent, this);
  spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QPointer<PrintLabelsButton> self(this);
  connect(this, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->print(), QStringLiteral("print-labels"));
  });
  refresh();
}

// The busy flag has no signal of its own, so this has to run after each change of it.
void PrintLabelsButton::refresh() {
  setEnabled(!*busy_ && labelTargetTotal(products_, units_) > 0);
  // While busy the spinner stands in the icon's place: a blank icon of the same size keeps the caption where it
  // was, so the ring never lands on the text.
  if (*busy_) {
    QPixmap blank(iconSize());
    blank.fill(Qt::transparent);
    setIcon(QIcon(blank));
  } else {
    setIcon(themedIcon(QStringLiteral("printer"), ColorToken::accent, this));
  }
  placeSpinner();
  spinner_->setVisible(*busy_);
}

// Repeats the style's centring by hand. With contents 200 px wide, a 16 px icon and an 84 px
// caption, the group is 104 px wide and starts 48 px in; a ring smaller than the icon is centred
// in the icon's square. A caption too wide for the button makes the difference negative, and the
// max then keeps the ring at the left edge of the contents. It has to run again when the text or
// the size of the button changes.
void PrintLabelsButton::placeSpinner() {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  // The style centres the icon and the caption together, the icon first with a 4 px gap.
  const int iconWidth = iconSize().width();
  const int caption = fontMetrics().horizontalAdvance(text());
  const int left = contents.x() + std::max(0, (contents.width() - (iconWidth + 4 + caption)) / 2);
  const int side = spinner_->side();
  spinner_->move(left + (iconWidth - side) / 2, contents.y() + (contents.height() - side) / 2);
}

void PrintLabelsButton::resizeEvent(QResizeEvent *event) {
  QPushButton::resizeEvent(event);
  placeSpinner();
}

QCoro::Task<void> PrintLabelsButton::print() {
  // The guard works on this bool, and the local copy of the pointer keeps it alive when the button
  // is destroyed during a wait. It is declared before the guard, so it also outlives it.
  const std::shared_ptr<bool> busy = busy_;
  auto guard = InFlightGuard::tryAcquire(*busy);
  // A press while a job runs ends here, before Redraw exists, so it cannot clear the running job's
  // flag.
  if (!guard) co_return;
  const QPointer<PrintLabelsButton> self(this);
  const bool bn = isBengaliContext(this);
  refresh();
  // Every way out clears the busy flag; the button redraws only while it is on screen.
  struct Redraw {
    QPointer<PrintLabelsButton> button;
    std::optional<InFlightGuard> *guard;
    ~Redraw() {
      // The flag must be cleared first: refresh() reads it, and in the other order the button
      // would stay disabled with its ring showing.
      guard->reset();
      if (button) button->refresh();
    }
  } redraw{self, &guard};
  try {
    const auto fetched = co_await fetchLabelTemplates(container_);
    if (!self) co_return;
    if (fetched.isErr()) {
      showAppSnackBarOn(this, humanErrorText(ErrorValue(fetched.error()), bn));
      co_return;
    }
    const QList<LabelTemplate> &templates = fetched.value();
    const std::optional<LabelTemplate> picked = pickLabelTemplate(templates, !units_.isEmpty());
    if (!picked) {
      showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("No label template available."), QStringLiteral("কোনো লেবেল টেমপ্লেট নেই।")));
      co_return;
    }
    QList<LabelPrintItem> items;
    int generated = 0;
    if (!products_.isEmpty()) {
      QStringList ids;
      for (const ProductLabelTarget &target : products_) ids.append(target.productId);
      const auto assigned = co_await assignLabelBarcodes(container_, ids);
      if (!self) co_return;
      if (assigned.isErr()) {
        showAppSnackBarOn(this, humanErrorText(ErrorValue(assigned.error()), bn));
        co_return;
      }
      for (const ProductLabelTarget &target : products_) {
        const auto found = assigned.value().constFind(target.productId);
        // A product the answer does not hold is left out, and the others still print.
        if (found == assigned.value().constEnd()) continue;
        LabelData data;
        data.barcode = found->barcode;
        data.labelCode = found->labelCode;
        data.name = target.name;
        data.sku = target.sku;
        data.batch = target.batchNo;
        data.expiry = target.expiry;
        items.append(LabelPrintItem{data, target.copies > 0 ? target.copies : 1});
        if (found->generated) ++generated;
      }
    }
    for (const UnitLabelTarget &target : units_) {
      const QString code = target.imei ? target.imei->trimmed() : target.serial.value_or(QString()).trimmed();
      // A unit whose code is blank gets no label; when no item is left at all, the job ends with
      // the message below.
      if (code.isEmpty()) continue;
      LabelData data;
      data.barcode = code;
      data.labelCode = encodeLabelCode(LabelCode::unit(code));
      data.name = target.name;
      data.variant = target.variant;
      data.imei = target.imei;
      items.append(LabelPrintItem{data, 1});
    }
    if (items.isEmpty()) {
      showAppSnackBarOn(this, trEnBn(bn, QStringLiteral("Nothing to print."), QStringLiteral("প্রিন্ট করার কিছু নেই।")));
      co_return;
    }
    if (generated > 0) {
      showAppSnackBarOn(this, bn ? QString::number(generated) + QStringLiteral("টি নতুন বারকোড তৈরি হয়েছে।")
                                 : QStringLiteral("Generated %1 new barcode(s).").arg(generated));
    }
    // This pointer, the template and the items belong to the coroutine and not to the button, so
    // printing can go on after the button is gone.
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    co_await printLabels(*dialogs, *picked, items);
  } catch (const std::exception &failure) {
    if (self) showAppSnackBarOn(this, humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn));
  }
}

}  // namespace tavro
