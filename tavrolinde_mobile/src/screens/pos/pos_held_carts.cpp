/*
 * Shows how many sales are parked on a chip and lists them in a sheet, where each can be restored
 * or removed. The bar and the sheet both read heldCartsProvider through heldList and redraw
 * whenever their watch on it fires, so neither keeps a copy of the list. A click on the chip opens
 * the sheet; its buttons go to the held-carts controller, and a change comes back to both views
 * through the provider. The sheet also watches the shortfall of the last restore and shows it
 * above the list. The container is held by reference everywhere, so it must outlive the bar and an
 * open sheet.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_held_carts_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_stale_stock_banner.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace held_carts_view_detail {

inline constexpr const char *kPauseIcon = "pause-circle";

// The sheet and the chip both read through here, so a failing provider looks the same to them as
// an empty list: the sheet shows its empty text and the chip hides.
QList<HeldCartSummary> heldList(ProviderContainer &container) {
  try {
    return container.read(heldCartsProvider);
  } catch (...) {
    // No workspace or no database yet: nothing can be parked.
    return {};
  }
}

// One row of the list. The held id goes into the object names of the tile and its buttons, so the
// controls of two rows can be told apart.
QWidget *heldTile(QWidget *parent, const HeldCartSummary &held, bool bn, const std::function<void()> &onRestore,
                  const std::function<void()> &onRemove) {
  const QString id = QString::number(held.heldId);
  auto *tile = new QWidget(parent);
  tile->setObjectName(QStringLiteral("pos-held-cart-") + id);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(4, 10, 4, 10);
  row->setSpacing(8);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = posStyledLabel(tile, heldCartTitle(held, bn), kitTextTheme().bodyMedium, ColorToken::fg, 600);
  title->setObjectName(tile->objectName() + QStringLiteral("-title"));
  title->setWordWrap(true);
  texts->addWidget(title);
  QLabel *meta = posStyledLabel(tile, posMoney(held.totalMinor, bn) + QStringLiteral(" · ") + heldCartTime(held.createdAt, bn),
                           kitTextTheme().bodySmall, ColorToken::fgMuted);
  meta->setObjectName(tile->objectName() + QStringLiteral("-meta"));
  texts->addWidget(meta);
  // The texts take all the spare width, which keeps both buttons at the right edge and lets a long
  // title wrap.
  row->addLayout(texts, 1);
  auto *restore = new QPushButton(trEnBn(bn, QStringLiteral("Restore"), QStringLiteral("আবার শুরু")), tile);
  restore->setObjectName(QStringLiteral("pos-held-restore-") + id);
  restore->setProperty("variant", QStringLiteral("text"));
  // In a QDialog, Enter would press an auto-default button; a sale should come back only on a
  // press of this button.
  restore->setAutoDefault(false);
  // The tile is the context object, so the connection goes when the tile is deleted and the
  // callback cannot run for a row that is gone.
  QObject::connect(restore, &QPushButton::clicked, tile, onRestore);
  row->addWidget(restore, 0, Qt::AlignVCenter);
  auto *remove = new QToolButton(tile);
  remove->setObjectName(QStringLiteral("pos-held-remove-") + id);
  remove->setIcon(themedIcon(QString::fromLatin1(icons::remove), ColorToken::fgMuted, tile));
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("মুছুন")));
  remove->setAutoRaise(true);
  remove->setCursor(Qt::PointingHandCursor);
  QObject::connect(remove, &QToolButton::clicked, tile, onRemove);
  row->addWidget(remove, 0, Qt::AlignVCenter);
  return tile;
}

// The sheet's content; follows the held-carts list while open.
class HeldCartsSheetContent final : public QWidget {
 public:
  HeldCartsSheetContent(ProviderContainer &container, std::function<void()> close, QWidget *parent)
      : QWidget(parent), container_(container), close_(std::move(close)) {
    setObjectName(QStringLiteral("pos-held-carts-sheet"));
    // Read once from the parent, so the sheet keeps this language for as long as it is open.
    bn_ = isBengaliContext(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(8);
    QLabel *title = posStyledLabel(this, trEnBn(bn_, QStringLiteral("Held carts"), QStringLiteral("রাখা কার্ট")),
                              kitTextTheme().titleLarge, ColorToken::fg, 600);
    title->setObjectName(QStringLiteral("pos-held-carts-title"));
    layout->addWidget(title);
    // Holds everything below the title. rebuild empties only this layout, so the title stays in
    // place, and it must exist before the watches below can call rebuild.
    body_ = new QVBoxLayout;
    body_->setSpacing(0);
    layout->addLayout(body_);
    // The held-carts provider can throw here just as in heldList. The sheet then opens without
    // following it, and rebuild still works because heldList catches the same failure.
    try {
      watch(this, container_, heldCartsProvider, [this](const auto &) { rebuild(); });
    } catch (...) {
    }
    watch(this, container_, posRestoreShortfallProvider, [this](const auto &) { rebuild(); });
    // Draws the first content here, so the sheet does not depend on a watch calling back at once.
    rebuild();
  }

 private:
  // Throws away the body and makes it again from the two providers. The shortfall box is added
  // before the check for an empty list, so it shows even when nothing is parked any more.
  void rebuild() {
    clearPosLayout(body_);
    const RestoreShortfall shortfall = container_.read(posRestoreShortfallProvider);
    if (!shortfall.isEmpty()) body_->addWidget(shortfallBox(shortfall));
    const QList<HeldCartSummary> held = heldList(container_);
    if (held.isEmpty()) {
      auto *empty = new QWidget(this);
      empty->setObjectName(QStringLiteral("pos-held-carts-empty"));
      auto *column = new QVBoxLayout(empty);
      column->setContentsMargins(0, 16, 0, 8);
      column->setSpacing(8);
      auto *icon = new QLabel(empty);
      icon->setPixmap(themedPixmap(QString::fromLatin1(kPauseIcon), ColorToken::fgMuted, 36, empty));
      column->addWidget(icon, 0, Qt::AlignHCenter);
      QLabel *none = posStyledLabel(empty, trEnBn(bn_, QStringLiteral("No held carts"), QStringLiteral("কোনো রাখা কার্ট নেই")),
                               kitTextTheme().titleSmall, ColorToken::fg, 600);
      none->setObjectName(QStringLiteral("pos-held-carts-none"));
      none->setAlignment(Qt::AlignCenter);
      column->addWidget(none);
      QLabel *hint = posStyledLabel(empty,
                               trEnBn(bn_, QStringLiteral("Hold a sale to serve another customer, then restore it here."),
                                      QStringLiteral("একজন গ্রাহকের বিক্রি থামিয়ে রাখুন, পরে এখান থেকে আবার শুরু করুন।")),
                               kitTextTheme().bodyMedium, ColorToken::fgMuted);
      hint->setAlignment(Qt::AlignCenter);
      hint->setWordWrap(true);
      column->addWidget(hint);
      body_->addWidget(empty);
      return;
    }
    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("pos-held-carts-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < held.size(); ++i) {
      // A line goes before each row but the first: three parked sales get two lines, one gets
      // none.
      if (i > 0) {
        auto *line = new QFrame(list);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
      }
      // The id is copied because the buttons' lambdas outlive this function's list; capturing the
      // summary by reference would leave them pointing at freed memory.
      const qint64 id = held.at(i).heldId;
      column->addWidget(heldTile(list, held.at(i), bn_, [this, id] { restore(id); }, [this, id] { remove(id); }));
    }
    body_->addWidget(list);
  }

  QWidget *shortfallBox(const RestoreShortfall &shortfall) {
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("pos-held-shortfall"));
    box->setAttribute(Qt::WA_StyledBackground, true);
    bindStyleSheet(box, [](const ViraroziColors &colors) {
      // QLabel is itself a QFrame, so a bare QFrame rule would give every label its own tinted,
      // rounded box. The object name limits the background to the outer frame, while the second
      // rule colours the texts inside.
      return QStringLiteral("QFrame#pos-held-shortfall { background: %1; border-radius: 8px; } QLabel { color: %2; }")
          .arg(cssColor(colors, ColorToken::warningSubtle), cssColor(colors, ColorToken::warningStrong));
    });
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    QLabel *head = posStyledLabel(box, trEnBn(bn_, QStringLiteral("Not brought back by the last restore"),
                                         QStringLiteral("শেষবার ফেরত আনার সময় যা আসেনি")),
                             kitTextTheme().bodyMedium, ColorToken::warningStrong, 600);
    head->setWordWrap(true);
    column->addWidget(head);
    addRestoreShortfallLines(column, box, container_, shortfall, bn_, QStringLiteral("pos-held-shortfall-"));
    return box;
  }

  // Both outcomes end in close_: a failure is reported and shown, then the sheet closes as it does
  // after a success.
  void restore(qint64 heldId) {
    try {
      (void)container_.read(heldCartsControllerProvider)->restore(heldId);
    } catch (const std::exception &failure) {
      reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.held_cart_restore_failed"));
      // Shown on the parent rather than on this widget, which closes in the next step.
      showAppSnackBarOn(parentWidget(), humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn_));
    }
    close_();
  }

  // Leaves the sheet open, so several sales can be removed in a row. Nothing is redrawn here; the
  // watch on heldCartsProvider calls rebuild when the list changes.
  void remove(qint64 heldId) {
    try {
      container_.read(heldCartsControllerProvider)->remove(heldId);
    } catch (const std::exception &failure) {
      reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.held_cart_remove_failed"));
      showAppSnackBarOn(this, humanErrorText(ErrorValue(QString::fromUtf8(failure.what())), bn_));
    }
  }

  ProviderContainer &container_;
  std::function<void()> close_;
  // Has no default value: the constructor sets it before anything can call rebuild.
  QVBoxLayout *body_;
  bool bn_ = false;
};

}  // namespace held_carts_view_detail

using namespace held_carts_view_detail;

QString heldCartTitle(const HeldCartSummary &held, bool bengali) {
  // A missing label, an empty one and one of spaces all become empty here and fall through to the
  // count; "  Table 4 " becomes "Table 4".
  const QString label = trimText(held.label.value_or(QString()));
  if (!label.isEmpty()) return label;
  if (bengali) return toBengaliDigits(QString::number(held.lineCount), true) + QStringLiteral(" টি আইটেম");
  // Only exactly one takes the singular, so a count of 0 reads "0 items". The Bengali text above
  // has one form for every count.
  return QString::number(held.lineCount) + (held.lineCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString heldCartTime(const QDateTime &createdAt, bool bengali) {
  DhakaDateOptions options;
  // The format always uses the English locale, and the digits are converted afterwards in one
  // place: "14:05" stays so in English and becomes "১৪:০৫" in Bengali.
  options.locale = QLocale(QLocale::English);
  options.pattern = QStringLiteral("HH:mm");
  return toBengaliDigits(formatDhakaDate(createdAt, options), bengali);
}

PosHeldCartsBar::PosHeldCartsBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-held-carts-bar"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 4);
  chip_ = new QToolButton(this);
  chip_->setObjectName(QStringLiteral("pos-held-carts-chip"));
  chip_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  chip_->setIconSize(QSize(16, 16));
  chip_->setCursor(Qt::PointingHandCursor);
  chip_->setFont(kitFont(kitTextTheme().labelLarge));
  bindStyleSheet(chip_, [](const ViraroziColors &colors) {
    // On focus the padding drops from 4 and 10 pixels to 3 and 9, so a focus border one pixel
    // wider than the usual one leaves the chip at the same size.
    return QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 4px 10px; }"
                          " QToolButton:hover { background: %4; } QToolButton:focus { %5; padding: 3px 9px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::border),
             cssColor(colors, ColorToken::accentSubtle), focusRingBorderCss(colors));
  });
  // A click handler cannot await, so the sheet's coroutine is started here and left to run by
  // itself.
  connect(chip_, &QToolButton::clicked, this,
          [this] { fireAndForget(showHeldCartsSheet(this, container_), QStringLiteral("pos.held_carts_sheet")); });
  row->addWidget(chip_);
  row->addStretch(1);
  // If the provider throws, the bar goes without this watch, and refresh hides it because heldList
  // then gives an empty list.
  try {
    watch(this, container_, heldCartsProvider, [this](const auto &) { refresh(); });
  } catch (...) {
  }
  // The chip's text and digits depend on the language, which refresh looks up afresh each time.
  watchLocale(this, [this] { refresh(); });
  refresh();
}

// Hides the whole bar at zero, so it takes no room in the cart pane. The early return leaves the
// old text on a chip nobody sees; with three sales parked it reads "Held carts (3)".
void PosHeldCartsBar::refresh() {
  const qsizetype count = heldList(container_).size();
  setVisible(count > 0);
  if (count == 0) return;
  const bool bn = isBengaliContext(this);
  chip_->setIcon(themedIcon(QString::fromLatin1(kPauseIcon), ColorToken::fg, chip_));
  chip_->setText(trEnBn(bn, QStringLiteral("Held carts ("), QStringLiteral("রাখা কার্ট (")) +
                 toBengaliDigits(QString::number(count), bn) + QLatin1Char(')'));
}

// The modal's bool result carries no meaning here and is dropped; the await only marks the moment
// the sheet has closed.
QCoro::Task<void> showHeldCartsSheet(QWidget *context, ProviderContainer &container) {
  ProviderContainer *c = &container;
  ModalContentBuilder<bool> build = [c](ModalRoute<bool> &route) -> QWidget * {
    // The content closes itself through the route, held by reference, so the route must live as
    // long as the content does.
    return new HeldCartsSheetContent(*c, [&route] { route.dismiss(); }, route.context());
  };
  (void)co_await showAppModalSheet<bool>(context, std::move(build));
}

}  // namespace tavro
