/*
 * Runs the dealer verification page: it reads the status, uploads the papers one at a time as they
 * are picked, and submits the keys those uploads returned. The state lives in members (status,
 * reason, keys, error, and the flags for loading, uploading and submitting), and body() draws the
 * page from them. No widget is updated in place: a method changes the members and then calls
 * rebuild(), which swaps the whole content of the scroll area. The three coroutines check a
 * QPointer after waiting on the server, because the page may have been closed meanwhile.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/state/vehicle_verification.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace vehicle_verification_detail {

// The status chip's text and colours; a status the device does not know reads as not submitted.
TokenPill *statusChip(const QString &status, bool bn, QWidget *parent) {
  TokenPill::Look look;
  QString text;
  if (status == QLatin1String("pending")) {
    text = trEnBn(bn, QStringLiteral("Under review"), QStringLiteral("পর্যালোচনাধীন"));
    look = {QStringLiteral("hourglass-split"), ColorToken::warningStrong, ColorToken::warningSubtle};
  } else if (status == QLatin1String("verified")) {
    text = trEnBn(bn, QStringLiteral("Verified"), QStringLiteral("যাচাইকৃত"));
    look = {QStringLiteral("patch-check-fill"), ColorToken::successStrong, ColorToken::successSubtle};
  } else if (status == QLatin1String("rejected")) {
    text = trEnBn(bn, QStringLiteral("Rejected"), QStringLiteral("প্রত্যাখ্যাত"));
    look = {QStringLiteral("shield-x"), ColorToken::dangerStrong, ColorToken::dangerSubtle};
  } else {
    // "none" lands here as well. The look has an empty icon name, so this chip is told apart by
    // its words and muted colours.
    text = trEnBn(bn, QStringLiteral("Not submitted"), QStringLiteral("জমা দেওয়া হয়নি"));
    look = {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
  }
  auto *chip = new TokenPill(parent);
  chip->setObjectName(QStringLiteral("vehicle-verification-status"));
  chip->setLook(look);
  chip->setText(text);
  return chip;
}

// A button with its label, or a small spinner in its place while `busy`.
QPushButton *busyButton(const QString &label, const QString &key, const char *variant, bool busy, bool enabled, QWidget *parent) {
  auto *button = new QPushButton(busy ? QString() : label, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // Busy wins over enabled, so a button that shows its spinner cannot be clicked to start the same
  // work twice.
  button->setEnabled(enabled && !busy);
  button->setMinimumHeight(40);
  if (busy) {
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new ButtonSpinner(16, ColorToken::accent, button);
    spinner->setObjectName(key + QStringLiteral("-spinner"));
    inside->addWidget(spinner, 0, Qt::AlignCenter);
    // The label is empty while busy, so this floor keeps the button from narrowing to what an
    // empty text asks for.
    button->setMinimumWidth(96);
  }
  return button;
}

}  // namespace vehicle_verification_detail

using namespace vehicle_verification_detail;

VehicleVerificationScreen::VehicleVerificationScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-verification-screen"));
  // The language is remembered, not looked up at each use, so that the locale watch below can tell
  // a real switch from a notice that changes nothing for this page.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("vehicle-verification-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  back->setAutoRaise(true);
  const QPointer<VehicleVerificationScreen> self(this);
  connect(back, &QToolButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/vehicles"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn_, QStringLiteral("Zephorn verification"), QStringLiteral("Zephorn যাচাইকরণ")), QString(), {},
                                        back, this);
  outer->addWidget(header);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("vehicle-verification-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll_, 1);
  // body() looks at this provider before anything else, so a change of vertical swaps between the
  // notice and the verification page without a new read of the status.
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->rebuild();
  });
  // A QCoro task runs at once up to its first suspension, and load() ends in rebuild(), which uses
  // scroll_. The scroll area must therefore exist before this call.
  fireAndForget(load(), QStringLiteral("vehicles.verification-load"));
  // A language switched while the page is open: it is made again in the new language with the files
  // uploaded, the status and the error as they stand, where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Zephorn verification"), QStringLiteral("Zephorn যাচাইকরণ")));
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    // Both are checked because clearing error_ leaves errorWords_ filled: testing the words alone
    // would bring back an error that a later attempt had already cleared.
    if (error_ && errorWords_) error_ = trEnBn(bn_, errorWords_->first, errorWords_->second);
    // The place is taken before rebuild() replaces the scrolled widget and put back after it; read
    // later, it would be that of the new content.
    const int place = scrollPlaceOf(scroll_);
    rebuild();
    restoreScrollPlace(scroll_, place);
  });
}

// Keeps the message in both languages beside the one shown, so that a language switch can reword
// it. It only sets members: the caller has to call rebuild() for the text to appear.
void VehicleVerificationScreen::tellError(const QString &en, const QString &bn) {
  error_ = trEnBn(bn_, en, bn);
  errorWords_.emplace(en, bn);
}

// Called at construction and again after a successful submission. It does not set loading_ back to
// true, so the second read leaves the page standing while it waits.
QCoro::Task<void> VehicleVerificationScreen::load() {
  const QPointer<VehicleVerificationScreen> self(this);
  const std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>> answer = co_await readVehicleVerification(container_);
  if (!self) co_return;
  loading_ = false;
  // Without an answer the status and reason stay as they were; only the loading state ends.
  if (!answer) {
    rebuild();
    co_return;
  }
  if (answer->isOk()) {
    status_ = answer->value().status;
    reason_ = answer->value().reason;
  } else {
    // An error answer is taken as "none", for which body() offers the form.
    status_ = QStringLiteral("none");
  }
  rebuild();
}

// Both parameters are taken by value because the coroutine outlives the call that started it:
// references to the caller's temporaries would dangle after the first suspension. `store` is
// called only when a key came back and the page still exists, which lets a caller hand in a
// pointer to one of the page's members.
QCoro::Task<void> VehicleVerificationScreen::pickAndUpload(QString kind, std::function<void(const QString &)> store) {
  const QPointer<VehicleVerificationScreen> self(this);
  const QString failed = QStringLiteral("Upload failed — please retry.");
  const QString failedBn = QStringLiteral("আপলোড ব্যর্থ — আবার চেষ্টা করুন।");
  std::optional<PickedFile> file;
  try {
    // Without dialogs `file` stays empty, and the method ends below without a message, just as
    // when the picker gives no file.
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    if (dialogs) file = pickAttachmentFile(*dialogs);
  } catch (const PickedFileTooLarge &) {
    // Refused before it is read.
    tellError(QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না"));
    rebuild();
    co_return;
  } catch (const std::exception &) {
    // The file could not be read.
    tellError(failed, failedBn);
    rebuild();
    co_return;
  }
  if (!self || !file) co_return;
  // A second check, on the bytes actually read, for a file that the picker let through. The
  // comparison is strict, so a file of exactly kMaxFileBytes is accepted.
  if (file->bytes.size() > kMaxFileBytes) {
    tellError(QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না"));
    rebuild();
    co_return;
  }
  // Tested before uploading_ is set, so that returning here leaves no spinner behind.
  if (!vehicleServerAvailable(container_)) co_return;
  // Holds the kind, not just a flag: body() compares it with the kind of each row, so the spinner
  // appears in the row whose file is on its way. The old error goes at the same time, so it is not
  // read as the result of this attempt.
  uploading_ = kind;
  error_.reset();
  rebuild();
  std::optional<QString> key;
  // A throw leaves `key` empty, the same as an upload that returned none, and both are reported
  // below. If the exception escaped, uploading_ would never be reset and the row would spin on.
  try {
    key = co_await uploadVehicleVerificationDoc(container_, file->bytes, file->mimeType, file->fileName, kind);
  } catch (const std::exception &) {
  }
  if (!self) co_return;
  uploading_.reset();
  if (key) {
    store(*key);
  } else {
    tellError(failed, failedBn);
  }
  rebuild();
}

QCoro::Task<void> VehicleVerificationScreen::submit() {
  const QPointer<VehicleVerificationScreen> self(this);
  // Repeats the conditions that enable the submit button and adds the server and a submission
  // already under way. The optionals are dereferenced below on the strength of this line.
  if (!tradeLicenseKey_ || !ownerNidKey_ || photoKeys_.isEmpty() || !vehicleServerAvailable(container_) || submitting_) co_return;
  submitting_ = true;
  error_.reset();
  rebuild();
  // The owner's NID goes first and the trade license last. Both are plain strings, so the compiler
  // would not notice if they were swapped.
  const std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>> sent =
      co_await submitVehicleVerification(container_, *ownerNidKey_, photoKeys_, *tradeLicenseKey_);
  if (!self) co_return;
  submitting_ = false;
  // A missing answer is turned into an error of kind unknown, so that one branch handles both a
  // refusal and no connection.
  const Result<VehicleVerificationStatusDto, VehicleApiError> answer =
      sent ? *sent
           : Result<VehicleVerificationStatusDto, VehicleApiError>(Err(VehicleApiError(VehicleApiErrorKind::unknown, QStringLiteral("offline"))));
  // The keys are kept on failure, so the user can submit again without uploading the papers a
  // second time.
  if (answer.isErr()) {
    // The message is made in both languages now, because the error itself is not kept for a later
    // language switch.
    tellError(vehicleErrorMessage(answer.error(), false), vehicleErrorMessage(answer.error(), true));
    rebuild();
    co_return;
  }
  // With the keys gone the form is empty and its button disabled, so the same papers cannot be
  // sent again while load() fetches the new status. The status in the answer itself is not used.
  tradeLicenseKey_.reset();
  ownerNidKey_.reset();
  photoKeys_.clear();
  rebuild();
  showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Submitted for verification."), QStringLiteral("যাচাইয়ের জন্য জমা হয়েছে।")));
  co_await load();
}

void VehicleVerificationScreen::rebuild() {
  QWidget *next = body();
  // Often runs inside a click on a button of the old content, since an upload or a submission
  // rebuilds the page before it first waits. setWidget() deletes the widget it replaces at once,
  // so the old content is taken out first and left to deleteLater(), which lets the click finish.
  scroll_->takeWidget();
  if (content_) content_->deleteLater();
  content_ = next;
  scroll_->setWidget(content_);
}

// Builds a new page from the members and changes none of them. The checks go from general to
// particular: the vertical, then loading, then the status. The page belongs to the screen until
// rebuild() hands it to the scroll area.
QWidget *VehicleVerificationScreen::body() {
  const bool bn = bn_;
  // Made inside the page, so the icons drawn once at making take the window's theme (a page made apart drew
  // the uploaded paper's check in the palette's black).
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(12);
  if (!container_.read(isMotorsProvider)) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("car-front");
    setup.title = trEnBn(bn, QStringLiteral("Motors-vertical feature"), QStringLiteral("মোটরস-ভিত্তিক ফিচার"));
    setup.message = trEnBn(bn, QStringLiteral("Verification is only available for motors (Zephorn) dealers."),
                           QStringLiteral("যাচাইকরণ শুধুমাত্র Zephorn ডিলারশিপের জন্য।"));
    auto *empty = new EmptyState(setup, page);
    empty->setObjectName(QStringLiteral("vehicle-verification-not-motors"));
    column->addStretch(1);
    column->addWidget(empty);
    column->addStretch(2);
    return page;
  }
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, page);
    spinner->setObjectName(QStringLiteral("vehicle-verification-loading"));
    // The stretches share the spare height one to two: with 300 pixels to spare, 100 go above the
    // spinner and 200 below, so it sits somewhat above the middle.
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(2);
    return page;
  }
  column->addWidget(statusChip(status_, bn, page), 0, Qt::AlignLeft);
  const bool pending = status_ == QLatin1String("pending");
  const bool rejected = status_ == QLatin1String("rejected");
  if (pending) {
    column->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("An operator is reviewing your trade license, owner NID, and showroom photos."),
                                              QStringLiteral("একজন অপারেটর আপনার ট্রেড লাইসেন্স, মালিকের NID ও শোরুমের ছবি পর্যালোচনা করছেন।")),
                                       kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-verification-pending-text"), page));
  } else if (status_ == QLatin1String("verified")) {
    column->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Your showroom is verified to list on Zephorn."),
                                              QStringLiteral("আপনার শোরুম Zephorn-এ তালিকাভুক্ত হওয়ার জন্য যাচাইকৃত।")),
                                       kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-verification-verified-text"), page));
  } else if (rejected) {
    auto *box = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 10, page);
    box->setObjectName(QStringLiteral("vehicle-verification-rejected"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    // A rejection may come without a reason; the box then says so instead of standing empty.
    inner->addWidget(vehicleEntryText(reason_.value_or(trEnBn(bn, QStringLiteral("No reason given — please resubmit."),
                                                              QStringLiteral("কোনো কারণ উল্লেখ করা হয়নি — আবার জমা দিন।"))),
                                      kitTextTheme().bodyMedium, ColorToken::dangerStrong, QStringLiteral("vehicle-verification-rejected-text"), box));
    column->addWidget(box);
  }
  // While the papers are under review or approved the page ends with the text above: no form, and
  // so no way to submit from here.
  if (status_ == QLatin1String("none") || rejected) {
    const QPointer<VehicleVerificationScreen> self(this);
    column->addWidget(vehicleEntryText(
        trEnBn(bn, QStringLiteral("Submit your trade license, owner NID, and at least one showroom photo to list publicly on Zephorn."),
               QStringLiteral("Zephorn-এ পাবলিকলি তালিকাভুক্ত হতে ট্রেড লাইসেন্স, মালিকের NID ও শোরুমের অন্তত একটি ছবি জমা দিন।")),
        kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("vehicle-verification-instruction"), page));
    // This helper and the next capture by reference, which holds because they are called only
    // while body() runs. The click handlers below run after it has returned and so capture copies.
    const auto row = [&](const QString &key, const QString &label, QWidget *action) {
      auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 10, page);
      panel->setObjectName(key);
      auto *line = new QHBoxLayout(panel);
      line->setContentsMargins(14, 10, 10, 10);
      line->setSpacing(10);
      QLabel *text = vehicleEntryText(label, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-label"), panel);
      text->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
      line->addWidget(text, 1);
      // The action comes in without a parent or as a child of the page; from here on the panel
      // owns it.
      action->setParent(panel);
      line->addWidget(action, 0, Qt::AlignVCenter);
      column->addWidget(panel);
    };
    const auto documentRow = [&](const QString &key, const QString &label, const QString &kind, std::optional<QString> *slot) {
      QWidget *action = nullptr;
      // A filled slot shows a check in place of the button, so a paper once uploaded stays until a
      // successful submission clears the slot.
      if (*slot) {
        auto *done = new QWidget(page);
        auto *side = new QHBoxLayout(done);
        side->setContentsMargins(0, 0, 0, 0);
        side->setSpacing(6);
        auto *check = new QLabel(done);
        check->setObjectName(key + QStringLiteral("-check"));
        check->setPixmap(themedIcon(QStringLiteral("check-circle-fill"), ColorToken::success, check).pixmap(16, 16));
        side->addWidget(check);
        side->addWidget(vehicleEntryText(trEnBn(bn, QStringLiteral("Uploaded"), QStringLiteral("আপলোড হয়েছে")), kitTextTheme().bodySmall,
                                         ColorToken::successStrong, key + QStringLiteral("-uploaded"), done));
        action = done;
      } else {
        // uploading_ is an optional, and an empty one equals no kind, so the button shows its
        // label when nothing is being uploaded.
        QPushButton *upload = busyButton(trEnBn(bn, QStringLiteral("Upload"), QStringLiteral("আপলোড করুন")), key + QStringLiteral("-upload"),
                                         "outlined", uploading_ == kind, true, nullptr);
        // `slot` points to a member of this screen, not to anything on the page, so it outlives
        // the rebuilds between the click and the stored key.
        connect(upload, &QPushButton::clicked, this, [self, kind, slot] {
          if (self) fireAndForget(self->pickAndUpload(kind, [slot](const QString &key) { *slot = key; }), QStringLiteral("vehicles.verification-upload"));
        });
        action = upload;
      }
      row(key, label, action);
    };
    documentRow(QStringLiteral("vehicle-verification-trade-license"), trEnBn(bn, QStringLiteral("Trade license"), QStringLiteral("ট্রেড লাইসেন্স")),
                QStringLiteral("trade_license"), &tradeLicenseKey_);
    documentRow(QStringLiteral("vehicle-verification-owner-nid"), trEnBn(bn, QStringLiteral("Owner NID"), QStringLiteral("মালিকের NID")),
                QStringLiteral("owner_nid"), &ownerNidKey_);
    // With three photos the label reads "Showroom photos (3 added)"; in Bengali the digit is ৩.
    const QString count = toBengaliDigits(QString::number(photoKeys_.size()), bn);
    QPushButton *add = busyButton(trEnBn(bn, QStringLiteral("Add photo"), QStringLiteral("ছবি যুক্ত করুন")),
                                  QStringLiteral("vehicle-verification-showroom-photo-add"), "outlined",
                                  uploading_ == QLatin1String("showroom_photo"), true, nullptr);
    // Unlike the two papers, this row keeps its button: each finished upload appends one more key,
    // and the list has no upper limit here.
    connect(add, &QPushButton::clicked, this, [self] {
      if (!self) return;
      fireAndForget(self->pickAndUpload(QStringLiteral("showroom_photo"), [self](const QString &key) {
                      if (self) self->photoKeys_.append(key);
                    }),
                    QStringLiteral("vehicles.verification-photo"));
    });
    row(QStringLiteral("vehicle-verification-showroom"),
        bn ? QStringLiteral("শোরুমের ছবি (%1 যুক্ত হয়েছে)").arg(count) : QStringLiteral("Showroom photos (%1 added)").arg(count), add);
    // Shown only as part of the form, just above the button that the user will try again.
    if (error_) {
      column->addWidget(vehicleEntryText(*error_, kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-verification-error"), page));
    }
    // A license and an NID with no photo leave the button disabled; the first photo enables it,
    // because the rebuild after each upload evaluates the condition again.
    QPushButton *submitButton =
        busyButton(trEnBn(bn, QStringLiteral("Submit for verification"), QStringLiteral("যাচাইয়ের জন্য জমা দিন")),
                   QStringLiteral("vehicle-verification-submit"), "filled", submitting_,
                   tradeLicenseKey_ && ownerNidKey_ && !photoKeys_.isEmpty(), page);
    // Raises the minimum of 40 that busyButton() sets, for this button alone.
    submitButton->setMinimumHeight(48);
    connect(submitButton, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->submit(), QStringLiteral("vehicles.verification-submit"));
    });
    column->addWidget(submitButton);
  }
  // Takes up the spare height, so that a short page keeps its content at the top instead of
  // spreading it out.
  column->addStretch(1);
  return page;
}

}  // namespace tavro
