/*
 * Shows one fixed slot per kind of photo, holding either an add button or the photo with a remove
 * badge. Frames and captions are made once in the constructor; what a slot holds is made by a
 * function kept in refreshers_, which refresh() runs. pick(), takeFromPhone() and remove() change
 * photos_ under the slot's kind and then call onChanged_, so the owner has to answer with
 * refresh() for the slots to follow.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_kyc_photo_slots_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_photo_tiles_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace tavro {

IntakeKycPhotoSlots::IntakeKycPhotoSlots(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onChanged,
                                         QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), onChanged_(std::move(onChanged)) {
  const QPointer<IntakeKycPhotoSlots> self(this);
  auto *flow = new FlowLayout(8, 8, this);
  // The kind ties everything together: it names the slot's widgets, picks the caption and is the
  // key into photos_.
  for (const QString &kind : trade_in::kKycPhotoKinds) {
    auto *slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("tradein-kyc-photo-") + kind);
    // The 96 pixels of the tile plus 8 that the remove badge hangs over its right edge.
    slot->setFixedWidth(104);
    auto *column = new QVBoxLayout(slot);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), slot);
    // Up to two lines, the same height in every slot so the tiles line up.
    caption->setWordWrap(true);
    // The caption is outside the part that is rebuilt, so it needs its own way to follow a
    // language switch.
    texts_.told([caption, kind](bool bn) { caption->setText(trade_in::kycKindLabel(kind, bn)); });
    // Aligned to the bottom, so a caption of one line sits next to its tile and the spare line
    // stays above it.
    caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    caption->setFixedHeight(2 * caption->fontMetrics().lineSpacing() + 2);
    column->addWidget(caption);
    auto *holder = new QWidget(slot);
    holder->setFixedSize(104, 72);
    column->addWidget(holder);
    flow->addWidget(slot);
    // The tile is made again whenever its photo or the language changes.
    refreshers_.append([this, self, kind, holder] {
      // Members are used directly because this function is itself kept in a member and runs from
      // refresh(). The click handlers below run later and go through self.
      const bool bn = texts_.bengali();
      const CapturedPhoto *photo = photos_.find(kind);
      // Without a photo this is empty in English and "/bn" in Bengali; a photo puts the hash of
      // its bytes in front. The language belongs in it because the button and the badge are worded
      // when they are made.
      const QString signature = (photo ? QString::number(qHash(photo->bytes)) : QString()) + (bn ? QStringLiteral("/bn") : QString());
      // A property never set also reads as empty, the same as no photo in English. The test for
      // children is what makes the first add button appear in that case.
      if (holder->property("photo").toString() == signature && !holder->children().isEmpty()) return;
      holder->setProperty("photo", signature);
      for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deleted later because the click that led here may have come from one of these very
        // widgets.
        child->deleteLater();
      }
      if (!photo) {
        auto *add = new QPushButton(holder);
        add->setObjectName(QStringLiteral("tradein-kyc-photo-add-") + kind);
        add->setAccessibleName(trade_in::kycKindLabel(kind, bn));
        // As wide as the picture that takes its place, so the slot keeps its look when a photo
        // arrives.
        add->setGeometry(0, 0, 96, 72);
        add->setAttribute(Qt::WA_StyledBackground, true);
        bindStyleSheet(add, [](const ViraroziColors &colors) {
          return QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; background: %2; }")
              .arg(cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::surface));
        });
        auto *inner = new QVBoxLayout(add);
        inner->setContentsMargins(4, 8, 4, 8);
        inner->setSpacing(2);
        auto *icon = new QLabel(add);
        icon->setPixmap(themedIcon(QStringLiteral("upload"), ColorToken::accent, icon).pixmap(22, 22));
        icon->setAlignment(Qt::AlignCenter);
        // The icon and the text below let clicks through to the button that carries them.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(icon);
        QLabel *file = entryText(trEnBn(bn, QStringLiteral("File"), QStringLiteral("ফাইল")), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), add);
        file->setAlignment(Qt::AlignCenter);
        file->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(file);
        QObject::connect(add, &QPushButton::clicked, holder, [self, kind] {
          if (self) fireAndForget(self->pick(kind), QStringLiteral("trade-in.add-kyc-photo"));
        });
        // The holder may already be visible, and a child added then stays hidden until it is
        // shown.
        add->show();
        return;
      }
      QLabel *tile = tradeInImageTile(photo->bytes, QSize(96, 72), holder);
      tile->move(0, 0);
      tile->show();
      QToolButton *remove =
          tradeInRemoveBadge(QStringLiteral("tradein-kyc-photo-remove-") + kind, trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), holder);
      // Smaller than the badge on device photos is placed for, to suit this tile. It spans x from
      // 72 to 104 and so covers the last 24 pixels of the 96 pixel picture.
      remove->setFixedSize(32, 32);
      remove->move(104 - 32, 0);
      QObject::connect(remove, &QToolButton::clicked, holder, [self, kind] {
        if (self) self->remove(kind);
      });
      remove->show();
      // Keeps the badge above the picture, so that it can be seen and clicked where they overlap.
      remove->raise();
    });
  }
}

void IntakeKycPhotoSlots::refresh() {
  for (const auto &refresh : refreshers_) refresh();
}

void IntakeKycPhotoSlots::takeFromPhone(const QString &kind, CapturedPhoto photo) {
  // Stored under its kind before onChanged_() runs, so the owner already finds it there. No count
  // is tested, since places are given by kind.
  photos_.set(kind, std::move(photo));
  onChanged_();
  showAppSnackBarOn(this, trEnBn(texts_.bengali(), QStringLiteral("Photo received from the phone"), QStringLiteral("ফোন থেকে ছবি এসেছে")));
}

// The kind is taken by value because the wait can outlast the add button whose click handler holds
// the caller's copy.
QCoro::Task<void> IntakeKycPhotoSlots::pick(QString kind) {
  const QPointer<IntakeKycPhotoSlots> self(this);
  const bool bn = texts_.bengali();
  bool failed = false;
  std::optional<CapturedPhoto> photo;
  try {
    photo = co_await container_.read(photoSourceProvider)->pick();
  } catch (const std::exception &) {
    failed = true;
  }
  // The section may have been closed during the wait, so this comes before the message and before
  // any use of a member.
  if (!self) co_return;
  if (failed) {
    showAppSnackBarOn(self, trEnBn(bn, QStringLiteral("Couldn't add the photo"), QStringLiteral("ছবি যোগ করা যায়নি")));
    co_return;
  }
  // An empty result leaves the slot as it is and does not call onChanged_.
  if (!photo) co_return;
  self->photos_.set(kind, *photo);
  self->onChanged_();
}

// The reference points into the badge's click handler. It stays valid through onChanged_() because
// a rebuild deletes the badge later, not at once.
void IntakeKycPhotoSlots::remove(const QString &kind) {
  photos_.remove(kind);
  onChanged_();
}

}  // namespace tavro
