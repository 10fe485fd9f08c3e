/*
 * Builds the sheet that asks for a branch and a device kind, mints a pairing token for them and
 * shows the result as a card. The sheet's members hold the state, and one refresh function derives
 * visibility, enabled state and selection from them, so code that changes a member calls it
 * afterwards. The branch list arrives through a provider watch, while minting runs as a coroutine
 * started by the button. Texts are set apart from the state, so a language change can redo them
 * without losing the choice or the token.
 */
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet.h"
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet_p.h"

#include "tavrolinde_mobile/src/screens/device/device_labels.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/widgets/pair_qr_view.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

// The division runs in double so that the fraction reaches the rounding: 630 / 60 in integers
// would already be 10, while 10.5 rounds to 11. A lifetime of 0 to 29 seconds gives 0.
qint64 pairTokenLifetimeMinutes(qint64 seconds) { return std::llround(double(seconds) / 60.0); }

// The language and the token are read once, at construction, so the owning sheet replaces the
// whole card when either changes. onCopy is called without a check and must hold a function.
MintedTokenView::MintedTokenView(const PairTokenResult &minted, bool bengali, std::function<void()> onCopy,
                                 QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("device-minted-view"));
  // Has Qt paint this bare widget's border from the style sheet. The id selector below keeps that
  // border off the labels and the button inside.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#device-minted-view { border: 1px solid %1; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(8);
  auto *caption = new QLabel(trEnBn(bengali, QStringLiteral("Pairing token"), QStringLiteral("জোড়া-টোকেন")), this);
  caption->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(caption, ColorToken::fgMuted);
  column->addWidget(caption);

  auto *tokenRow = new QHBoxLayout;
  auto *token = new QLabel(minted.token, this);
  token->setObjectName(QStringLiteral("device-minted-token"));
  // A label guesses its text format by default; plain text shows the token's characters as they
  // are, even if they look like markup.
  token->setTextFormat(Qt::PlainText);
  token->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSizeF(kitFont(kitTextTheme().titleMedium).pointSizeF());
  mono.setWeight(QFont::DemiBold);
  token->setFont(mono);
  bindTextColor(token, ColorToken::fg);
  tokenRow->addWidget(token, 1);
  auto *copy = new QToolButton(this);
  copy->setObjectName(QStringLiteral("device-token-copy"));
  copy->setProperty("variant", QStringLiteral("icon"));
  copy->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, this));
  copy->setToolTip(trEnBn(bengali, QStringLiteral("Copy"), QStringLiteral("কপি")));
  copy->setAccessibleName(copy->toolTip());
  connect(copy, &QToolButton::clicked, this, [onCopy] { onCopy(); });
  tokenRow->addWidget(copy);
  column->addLayout(tokenRow);

  const QString minutes = QString::number(pairTokenLifetimeMinutes(minted.expiresInSeconds));
  auto *expiry = new QLabel(bengali ? QStringLiteral("এই টোকেনটি ") + minutes + QStringLiteral(" মিনিটে মেয়াদোত্তীর্ণ হবে।")
                                    : QStringLiteral("This token expires in ") + minutes + QStringLiteral(" minutes."),
                            this);
  expiry->setObjectName(QStringLiteral("device-minted-expiry"));
  expiry->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(expiry, ColorToken::fgMuted);
  column->addWidget(expiry);

  auto *scan = new QLabel(trEnBn(bengali, QStringLiteral("Scan on the new device"), QStringLiteral("নতুন ডিভাইসে স্ক্যান করুন")), this);
  scan->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bindTextColor(scan, ColorToken::fg);
  column->addSpacing(4);
  column->addWidget(scan, 0, Qt::AlignHCenter);
  column->addWidget(new PairQrView(minted.qrPayload(), 180, this), 0, Qt::AlignHCenter);
}

// The order matters: retell() and refresh() use the widget pointers, most of which have no initial
// value in the class, so both run only once the last widget exists. The branch watch also comes
// late because its callback ends in refresh(). Only a reference to the container is kept, so it
// must outlive the sheet, and onClose must hold a function.
MintTokenSheet::MintTokenSheet(ProviderContainer &container, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), container_(container), bengali_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("device-mint-sheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  title_ = new QLabel(this);
  title_->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title_, ColorToken::fg);
  column->addWidget(title_);
  intro_ = new QLabel(this);
  intro_->setWordWrap(true);
  intro_->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(intro_, ColorToken::fgMuted);
  column->addWidget(intro_);

  branchesLoading_ = new ButtonSpinner(24, ColorToken::accent, this);
  branchesLoading_->setObjectName(QStringLiteral("device-mint-branches-loading"));
  column->addWidget(branchesLoading_, 0, Qt::AlignHCenter);
  branchState_ = new QLabel(this);
  branchState_->setObjectName(QStringLiteral("device-mint-branch-state"));
  branchState_->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(branchState_, ColorToken::danger);
  branchState_->hide();
  column->addWidget(branchState_);
  const auto caption = [this] {
    auto *label = new QLabel(this);
    label->setFont(kitFont(kitTextTheme().labelMedium));
    bindTextColor(label, ColorToken::fgMuted);
    return label;
  };
  // Captions and boxes share this layout so that refresh() can show or hide the whole form by
  // walking its items.
  formSlot_ = new QVBoxLayout;
  formSlot_->setSpacing(4);
  branchCaption_ = caption();
  formSlot_->addWidget(branchCaption_);
  branch_ = new QComboBox(this);
  branch_->setObjectName(QStringLiteral("device-mint-branch"));
  formSlot_->addWidget(branch_);
  formSlot_->addSpacing(8);
  kindCaption_ = caption();
  formSlot_->addWidget(kindCaption_);
  kindBox_ = new QComboBox(this);
  kindBox_->setObjectName(QStringLiteral("device-mint-kind"));
  // The items start without text and carry the kind id as data. retell() fills in the labels, and
  // selection goes by the id, so it does not depend on the language.
  for (const QString &kind : mintableDeviceKinds()) kindBox_->addItem(QString(), kind);
  formSlot_->addWidget(kindBox_);
  column->addLayout(formSlot_);

  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("device-mint-error"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(error_, ColorToken::danger);
  column->addWidget(error_);
  tokenSlot_ = new QVBoxLayout;
  column->addLayout(tokenSlot_);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  close_ = new QPushButton(this);
  close_->setObjectName(QStringLiteral("device-mint-close"));
  close_->setProperty("variant", QStringLiteral("text"));
  close_->setAutoDefault(false);
  generate_ = new QPushButton(this);
  generate_->setObjectName(QStringLiteral("device-mint-generate"));
  generate_->setProperty("variant", QStringLiteral("filled"));
  generate_->setAutoDefault(false);
  // The spinner is a child of the button but sits in no layout, which is why refresh() centres it
  // by hand.
  spinner_ = new ButtonSpinner(18, std::nullopt, generate_);
  spinner_->hide();
  buttons->addWidget(close_);
  buttons->addWidget(generate_);
  column->addLayout(buttons);

  connect(close_, &QPushButton::clicked, this, [onClose] { onClose(); });
  connect(generate_, &QPushButton::clicked, this, [this] { fireAndForget(generate(), QStringLiteral("device-mint")); });
  // activated fires for a user's choice, not for setCurrentIndex(), so refresh() can set the index
  // from branchId_ without coming back here.
  connect(branch_, &QComboBox::activated, this, [this](int index) {
    branchId_ = branch_->itemData(index).toString();
    refresh();
  });
  connect(kindBox_, &QComboBox::activated, this, [this](int index) {
    const QString kind = kindBox_->itemData(index).toString();
    if (!kind.isEmpty()) kind_ = kind;
    refresh();
  });
  retell();
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    retell();
  });
  watch(this, container_, branchesListProvider(BranchesQuery{}),
        [this](const AsyncValue<BranchesSnapshot> &value) { showBranches(value); });
  refresh();
}

// The caption of the generate button depends on the minting state as well as the language, so it
// is left to the refresh() at the end. The error is asked again from its stored function, and a
// minted card is rebuilt because its texts are fixed.
void MintTokenSheet::retell() {
  title_->setText(trEnBn(bengali_, QStringLiteral("Add a device"), QStringLiteral("নতুন ডিভাইস যোগ")));
  intro_->setText(trEnBn(bengali_, QStringLiteral("Generate a pairing token, then scan the QR or paste the token on the new device."),
                         QStringLiteral("একটি জোড়া-টোকেন তৈরি করুন, তারপর নতুন ডিভাইসে QR স্ক্যান করুন বা টোকেন পেস্ট করুন।")));
  branchState_->setText(trEnBn(bengali_, QStringLiteral("Could not load branches"), QStringLiteral("শাখা লোড করা যায়নি")));
  branchCaption_->setText(trEnBn(bengali_, QStringLiteral("Branch"), QStringLiteral("শাখা")));
  kindCaption_->setText(trEnBn(bengali_, QStringLiteral("Device kind"), QStringLiteral("ডিভাইসের ধরন")));
  for (int i = 0; i < kindBox_->count(); ++i) {
    kindBox_->setItemText(i, managedDeviceKindLabel(kindBox_->itemData(i).toString(), bengali_));
  }
  close_->setText(trEnBn(bengali_, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  if (errorText_) error_->setText(errorText_(bengali_));
  if (minted_) showMinted();
  refresh();
}

// Needs minted_ to be set. The old card is deleted first, which also takes it out of the layout,
// so the slot holds one card at most; on the first call the pointer is null and the delete does
// nothing.
void MintTokenSheet::showMinted() {
  delete tokenView_;
  tokenView_ = new MintedTokenView(*minted_, bengali_, [this] { copyToken(); }, this);
  tokenSlot_->addWidget(tokenView_);
}

// Keeps the text as a function of the language so that retell() can render it again; an empty
// function clears the error. Only the text changes here: the label appears or disappears in the
// refresh() that follows.
void MintTokenSheet::showError(std::function<QString(bool)> text) {
  errorText_ = std::move(text);
  error_->setText(errorText_ ? errorText_(bengali_) : QString());
}

// A value counts even if an error comes with it, so the form stays up then; the failure text needs
// an error and no value. Clearing the box loses its current index, which the closing refresh()
// restores from branchId_.
void MintTokenSheet::showBranches(const AsyncValue<BranchesSnapshot> &value) {
  branchesLoaded_ = value.hasValue();
  branch_->clear();
  if (value.hasValue()) {
    const QList<Branch> &branches = value.value().branches;
    // Preselects the first branch only while none is chosen. With b1 and b2 loaded, b1 is taken;
    // if the user then picks b2, a reload leaves b2 in place. An empty list leaves branchId_
    // unset, which keeps the generate button disabled.
    if (!branchId_ && !branches.isEmpty()) branchId_ = branches.first().id;
    for (const Branch &branch : branches) branch_->addItem(branch.name, branch.id);
  }
  // While the list loads, a ring in the middle; a failed list says so in place of the form.
  branchesLoading_->setVisible(!value.hasValue() && !value.hasError());
  branchState_->setVisible(!value.hasValue() && value.hasError());
  refresh();
}

void MintTokenSheet::refresh() {
  // Once a token is minted the branch and kind stay locked, so the card keeps matching the choice
  // shown above it. The generate button is not locked by this: it turns into Regenerate and uses
  // the same pair.
  const bool locked = minting_ || minted_.has_value();
  for (int i = 0; i < formSlot_->count(); ++i) {
    // Spacer items in the layout have no widget and are skipped.
    if (QWidget *widget = formSlot_->itemAt(i)->widget()) widget->setVisible(branchesLoaded_);
  }
  // A selected branch the list does not hold shows no value.
  branch_->setCurrentIndex(branchId_ ? branch_->findData(*branchId_) : -1);
  kindBox_->setCurrentIndex(kindBox_->findData(kind_));
  branch_->setEnabled(!locked);
  kindBox_->setEnabled(!locked);
  error_->setVisible(!error_->text().isEmpty());
  close_->setEnabled(!minting_);
  generate_->setEnabled(branchId_.has_value() && !minting_);
  // Measured before the text changes, so the button keeps its width when the caption gives way to
  // the spinner. With a hint of 120 the minimum becomes 120, and in a button that wide an 18 wide
  // spinner lands at x = 51. The minimum never shrinks.
  generate_->setMinimumWidth(qMax(generate_->minimumWidth(), generate_->sizeHint().width()));
  generate_->setText(minting_ ? QString()
                     : minted_ ? trEnBn(bengali_, QStringLiteral("Regenerate"), QStringLiteral("নতুন টোকেন"))
                               : trEnBn(bengali_, QStringLiteral("Generate"), QStringLiteral("টোকেন তৈরি")));
  spinner_->setVisible(minting_);
  spinner_->move((generate_->width() - spinner_->width()) / 2, (generate_->height() - spinner_->height()) / 2);
}

// Does nothing without a branch or while another request runs. If a regeneration fails, the
// earlier token and its card stay, with the error shown beside them.
QCoro::Task<void> MintTokenSheet::generate() {
  if (!branchId_ || minting_) co_return;
  // The sheet can be destroyed while the request is awaited. The guard is checked right after the
  // await, before any member is touched.
  QPointer<MintTokenSheet> self(this);
  minting_ = true;
  showError({});
  refresh();
  const std::optional<DevicesResult<PairTokenResult>> answer = co_await mintDevicePairToken(container_, *branchId_, kind_);
  if (!self) co_return;
  minting_ = false;
  if (!answer) {
    showError([](bool bn) { return trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।")); });
    refresh();
    co_return;
  }
  const DevicesResult<PairTokenResult> &result = *answer;
  if (result.isOk()) {
    minted_ = result.value();
    showMinted();
  } else if (result.error().kind == DevicesErrorKind::forbidden) {
    showError([](bool bn) { return trEnBn(bn, QStringLiteral("Not allowed to generate a token"), QStringLiteral("টোকেন তৈরির অনুমতি নেই")); });
  } else {
    // The message is copied into the function because the answer ends with this coroutine, while
    // retell() may ask for the text later. It reads the same in both languages.
    showError([message = result.error().message](bool) { return message; });
  }
  refresh();
}

// Copies from the stored result, not from the label. The token reaches the clipboard even when no
// colours are found and the notice is skipped.
void MintTokenSheet::copyToken() {
  if (!minted_) return;
  QApplication::clipboard()->setText(minted_->token);
  if (const ViraroziColors *colors = ViraroziColors::find(this)) {
    showAppSnackBarVia(AppSnackBarMessenger::of(this), *colors,
                       trEnBn(bengali_, QStringLiteral("Token copied"), QStringLiteral("টোকেন কপি হয়েছে")));
  }
}

// Finishes when the modal does. The builder and the sheet refer to the container, so it must live
// until then. The close button dismisses the route, and the bool result is not used.
QCoro::Task<void> showMintTokenSheet(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new MintTokenSheet(container, [&route] { route.dismiss(); }, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 520;
  options.scrollableContent = true;
  co_await showAppModalSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
