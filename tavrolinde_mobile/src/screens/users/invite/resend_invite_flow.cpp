/*
 * Runs one resend of a staff invitation as a coroutine: it asks for confirmation, gathers what the
 * result sheet needs, awaits a single request, and ends in a refusal dialog, a short notice or a
 * sheet with the new link. After the confirmation and again after the request it checks that the
 * page still exists before using it. Refusals are mapped by kind to dialog texts, and a kind
 * without such texts falls through to a notice. The sheet's button handlers hold their own copies
 * of the link and code. The share helpers build the message and its URL without touching a widget.
 */
#include "tavrolinde_mobile/src/screens/users/invite/resend_invite_flow.h"

#include "tavrolinde_mobile/src/screens/users/invite/invite_copy.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/users_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace tavro {

namespace resend_invite_detail {

// Used by both sheets of this flow. `key` and `variant` are read as Latin-1, so they have to be
// plain ASCII names, while `text` arrives already translated. The variant is stored as a dynamic
// property, which a style sheet can select on.
QPushButton *resendButton(const QString &text, const char *key, const char *variant, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setMinimumHeight(44);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// `key` serves twice: it names the dialog's content widget and, with a suffix, its close button,
// so invite-forbidden also gives invite-forbidden-close. The title and text are already in one
// language when they get here.
struct OutcomeTexts {
  QString key;
  QString icon;
  QString title;
  QString text;
};

// One refusal explained, with a Close button.
QCoro::Task<void> showOutcomeDialog(QWidget *page, OutcomeTexts texts) {
  // `texts` is a by-value parameter, so it lives in the coroutine's frame for as long as the sheet
  // is open. The builder takes a further copy and does not depend on that frame.
  const bool bn = isBengaliContext(page);
  ModalContentBuilder<bool> build = [texts, bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(texts.key);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *icon = new QLabel(content);
    // Tinted again when the brightness is switched while the dialog is open.
    ViraroziColors::watch(icon, [icon, name = texts.icon](const ViraroziColors &) { icon->setPixmap(themedPixmap(name, ColorToken::accent, 32, icon)); });
    column->addWidget(icon, 0, Qt::AlignLeft);
    QLabel *title = wrappedSheetColorLabel(texts.title, kitTextTheme().titleMedium, ColorToken::fg, content);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    column->addWidget(title);
    column->addWidget(wrappedSheetColorLabel(texts.text, kitTextTheme().bodyMedium, ColorToken::fgMuted, content));
    auto *row = new QHBoxLayout;
    // The stretch takes up the free width and pushes the button to the trailing edge.
    row->addStretch(1);
    QPushButton *close = resendButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")), "", "text", content);
    // This name is put together from the dialog's key at run time, so it replaces the one the
    // helper has just set.
    close->setObjectName(texts.key + QStringLiteral("-close"));
    row->addWidget(close);
    column->addLayout(row);
    // `route` is captured by reference and must outlive the button. With `content` as the context
    // object, Qt drops the connection once the sheet's content is destroyed.
    QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  // Suspends until the sheet is closed. The value it closes with is ignored, because a refusal
  // leaves nothing to decide.
  co_await showAppModalSheet<bool>(page, std::move(build));
}

// The refusal's dialog, or none for those told in a notice.
std::optional<OutcomeTexts> outcomeFor(const UserActionError &error, bool bn) {
  // Five kinds give a dialog; the rest reach the default and return nothing, which makes
  // showResendInviteFlow use a notice instead. A kind added to the enum later therefore needs no
  // case here unless it is to have a dialog of its own.
  switch (error.kind) {
    // A timeout does not prove failure: the server may have done the work and only its answer was
    // lost. The text therefore sends the user to the profile first, since another resend would
    // void a link that may already be on its way.
    case UserActionErrorKind::inviteTimeout:
      return OutcomeTexts{
          QStringLiteral("invite-resend-timeout"), QStringLiteral("hourglass-split"),
          trEnBn(bn, QStringLiteral("No answer from the server"), QStringLiteral("সার্ভার থেকে কোনো উত্তর আসেনি")),
          trEnBn(bn,
                 QStringLiteral("The resend may still have gone through. Do not send again yet — reopen this staffer's "
                                "profile to check, because a second resend would replace the link again and may be "
                                "refused as too soon."),
                 QStringLiteral("আমন্ত্রণটি হয়তো পাঠানো হয়ে গেছে। এখনই আবার পাঠাবেন না — সদস্যের প্রোফাইল খুলে দেখে নিন, কারণ "
                                "দ্বিতীয়বার পাঠালে লিংকটি আবার বদলে যাবে এবং খুব দ্রুত হওয়ার কারণে তা বাতিলও হতে পারে।"))};
    case UserActionErrorKind::inviteForbidden:
      return OutcomeTexts{
          QStringLiteral("invite-forbidden"), QStringLiteral("shield-lock"),
          trEnBn(bn, QStringLiteral("Not allowed for this account"), QStringLiteral("এই অ্যাকাউন্টের জন্য অনুমতি নেই")),
          trEnBn(bn,
                 QStringLiteral("Only the owner can resend an invite for an owner or another admin, because the setup "
                                "link signs in as that person. Ask the owner to do it."),
                 QStringLiteral("মালিক বা অন্য কোনো অ্যাডমিনের আমন্ত্রণ কেবল মালিকই আবার পাঠাতে পারেন, কারণ সেটআপ লিংকটি ওই "
                                "ব্যক্তি হিসেবেই সাইন ইন করায়। মালিককে কাজটি করতে বলুন।"))};
    case UserActionErrorKind::inviteUserInactive:
      return OutcomeTexts{
          QStringLiteral("invite-user-inactive"), QStringLiteral("pause-circle"),
          trEnBn(bn, QStringLiteral("Reactivate them first"), QStringLiteral("আগে অ্যাকাউন্টটি সক্রিয় করুন")),
          trEnBn(bn,
                 QStringLiteral("This staffer is suspended or archived, so a setup link would not let them sign in. "
                                "Reactivate the account, then resend the invite."),
                 QStringLiteral("এই সদস্যের অ্যাকাউন্ট স্থগিত বা আর্কাইভ করা, তাই সেটআপ লিংক দিয়েও তিনি সাইন ইন করতে পারবেন না। "
                                "অ্যাকাউন্টটি সক্রিয় করে তারপর আমন্ত্রণ আবার পাঠান।"))};
    case UserActionErrorKind::inviteRateLimited:
      // The one refusal whose text depends on the error's own data: the seconds to wait are handed
      // to inviteRateLimitLabel for wording.
      return OutcomeTexts{QStringLiteral("invite-rate-limited"), QStringLiteral("clock"),
                          trEnBn(bn, QStringLiteral("Too many resends"), QStringLiteral("অনেকবার পাঠানো হয়েছে")),
                          inviteRateLimitLabel(error.retryAfterSeconds, bn)};
    case UserActionErrorKind::inviteAlreadyAccepted:
      return OutcomeTexts{
          QStringLiteral("invite-already-accepted"), QStringLiteral("check-circle"),
          trEnBn(bn, QStringLiteral("Already set up"), QStringLiteral("আগেই সেটআপ হয়ে গেছে")),
          trEnBn(bn,
                 QStringLiteral("This staffer has already chosen a password, so there is no invite left to resend. Ask "
                                "them to sign in."),
                 QStringLiteral("এই সদস্য আগেই পাসওয়ার্ড ঠিক করে ফেলেছেন, তাই আবার পাঠানোর মতো কোনো আমন্ত্রণ নেই। তাঁকে সাইন ইন "
                                "করতে বলুন।"))};
    default: return std::nullopt;
  }
}

// A boxed field holding a secret to copy: the link as selectable text, the code large and spaced.
QWidget *secretField(const QString &label, const QString &value, const char *key, bool isCode, QWidget *parent) {
  auto *box = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  column->addWidget(wrappedSheetColorLabel(label, kitTextTheme().labelSmall, ColorToken::fgMuted, box));
  // The text style is chosen here by kind of secret; for a code the font is then replaced below by
  // a bold, spaced one.
  QLabel *shown = wrappedSheetColorLabel(value, isCode ? kitTextTheme().headlineSmall : kitTextTheme().bodyMedium, ColorToken::fg, box);
  shown->setObjectName(QString::fromLatin1(key));
  // Selectable by mouse and keyboard, so the value can also be taken by hand without the copy
  // buttons.
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  if (isCode) {
    QFont font = kitFont(kitTextTheme().headlineSmall, QFont::Bold);
    // AbsoluteSpacing adds pixels, not a percentage: with 4 here, a code of six characters grows
    // by about 24 pixels in width.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    shown->setFont(font);
  } else {
    // A long link breaks anywhere rather than widening the sheet.
    shown->setWordWrap(true);
  }
  column->addWidget(shown);
  return box;
}

void copyToClipboard(QWidget *context, const QString &text, const QString &notice) {
  // Replaces whatever the clipboard held. Both callers pass the sheet's content as `context`, so
  // the notice is raised from the open sheet and not from the page behind it.
  QGuiApplication::clipboard()->setText(text);
  showAppSnackBarOn(context, notice);
}

// What the result sheet needs, held by value so that it stays usable while the request runs and
// the sheet is open. `result` starts out empty and is filled only after a successful request. The
// launcher may be null, which the share button allows for.
struct SheetInputs {
  User account;
  InviteResendResult result;
  QString brand;
  std::shared_ptr<UrlLauncher> launcher;
};

// Builds the sheet by what the result holds: a link brings a field with copy and share buttons, a
// code brings a field with a copy button, and with neither a message takes their place. `in` need
// only last for this call, because the handlers copy what they use.
QWidget *resultSheet(ModalRoute<bool> &route, const SheetInputs &in) {
  QWidget *context = route.context();
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("invite-resend-result"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  QLabel *title = wrappedSheetColorLabel(trEnBn(bn, QStringLiteral("New setup link"), QStringLiteral("নতুন সেটআপ লিংক")),
                            kitTextTheme().titleMedium, ColorToken::fg, content);
  title->setObjectName(QStringLiteral("invite-resend-result-title"));
  title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  column->addWidget(title);
  column->addWidget(wrappedSheetColorLabel(trEnBn(bn,
                                     QStringLiteral("Shown only once — the server never returns this link again. Copy "
                                                    "or share it now."),
                                     QStringLiteral("একবারই দেখানো হচ্ছে — সার্ভার এই লিংকটি আর কখনও দেবে না। এখনই কপি বা শেয়ার "
                                                    "করে নিন।")),
                              kitTextTheme().bodySmall, ColorToken::fgMuted, content));

  auto *notice = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, content);
  auto *noticeRow = new QHBoxLayout(notice);
  noticeRow->setContentsMargins(12, 10, 12, 10);
  noticeRow->setSpacing(8);
  auto *noticeIcon = new QLabel(notice);
  ViraroziColors::watch(noticeIcon, [noticeIcon](const ViraroziColors &) {
    noticeIcon->setPixmap(themedPixmap(QStringLiteral("globe"), ColorToken::info, 16, noticeIcon));
  });
  noticeRow->addWidget(noticeIcon, 0, Qt::AlignTop);
  // The host tells the sender which site the staff member will land on. Without one, the notice
  // gives the same advice and leaves the host out.
  const std::optional<QString> host = in.result.setupHost();
  QString noticeText;
  // The sentence is joined around the host separately for each language, because the host ends a
  // clause in English but carries a suffix in Bengali.
  if (host) {
    noticeText = bn ? QStringLiteral("তিনি এটি ওয়েব ব্রাউজারে ") + *host + QStringLiteral("-এ খুলবেন। এই অ্যাপের ভিতরে সেটআপের কোনো পর্দা নেই।")
                    : QStringLiteral("They open it on ") + *host +
                          QStringLiteral(" in a web browser. There is no setup screen inside this app.");
  } else {
    noticeText = trEnBn(bn, QStringLiteral("They open it in a web browser. There is no setup screen inside this app."),
                        QStringLiteral("তিনি এটি ওয়েব ব্রাউজারে খুলবেন। এই অ্যাপের ভিতরে সেটআপের কোনো পর্দা নেই।"));
  }
  QLabel *noticeLabel = wrappedSheetColorLabel(noticeText, kitTextTheme().bodySmall, ColorToken::info, notice);
  noticeLabel->setObjectName(QStringLiteral("invite-browser-notice"));
  noticeRow->addWidget(noticeLabel, 1);
  column->addWidget(notice);

  // Both are references into `in` and are valid only during this call, so a handler that needs the
  // string captures a copy of it.
  const std::optional<QString> &link = in.result.setupUrl;
  const std::optional<QString> &code = in.result.setupToken;
  // The resend itself has succeeded at this point, so the message says so and reports only that
  // there is no link to show.
  if (!link && !code) {
    QLabel *none = wrappedSheetColorLabel(trEnBn(bn, QStringLiteral("The invite was resent, but the server did not return a link to show."),
                                    QStringLiteral("আমন্ত্রণ আবার পাঠানো হয়েছে, তবে সার্ভার দেখানোর মতো কোনো লিংক দেয়নি।")),
                             kitTextTheme().bodyMedium, ColorToken::danger, content);
    none->setObjectName(QStringLiteral("invite-resend-no-link"));
    column->addWidget(none);
  }
  if (link) {
    column->addWidget(secretField(trEnBn(bn, QStringLiteral("Setup link"), QStringLiteral("সেটআপ লিংক")), *link, "invite-setup-link",
                                  false, content));
  }
  if (code) {
    column->addWidget(secretField(trEnBn(bn, QStringLiteral("Setup code"), QStringLiteral("সেটআপ কোড")), *code, "invite-setup-code",
                                  true, content));
  }
  // Without both numbers there is no label, and the line is left out rather than shown blank.
  if (const std::optional<QString> left = inviteResendsLeftLabel(in.result, bn)) {
    QLabel *leftLabel = wrappedSheetColorLabel(*left, kitTextTheme().bodySmall, ColorToken::fgMuted, content);
    leftLabel->setObjectName(QStringLiteral("invite-resends-left"));
    column->addWidget(leftLabel);
  }
  // Sharing depends on the link and not on the code, because the WhatsApp message is written
  // around the link. With only a code, the sheet offers copying alone.
  if (link) {
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton *copyLink = resendButton(trEnBn(bn, QStringLiteral("Copy link"), QStringLiteral("লিংক কপি")), "invite-copy-link",
                                         "outlined", content);
    QPushButton *share = resendButton(trEnBn(bn, QStringLiteral("Share on WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপে পাঠান")),
                                      "invite-share-whatsapp", "filled", content);
    row->addWidget(copyLink, 1);
    row->addWidget(share, 1);
    column->addLayout(row);
    QObject::connect(copyLink, &QPushButton::clicked, content, [content, value = *link, bn] {
      copyToClipboard(content, value, trEnBn(bn, QStringLiteral("Setup link copied"), QStringLiteral("সেটআপ লিংক কপি হয়েছে")));
    });
    // `in` is a reference here, but capturing it by copy gives the click its own account, brand
    // and launcher, however long the builder's data lasts.
    QObject::connect(share, &QPushButton::clicked, content, [content, in, value = *link, bn] {
      const QString message = inviteShareMessage(in.account.displayName(), in.brand, value, bn);
      bool opened = false;
      // A null launcher, one that returns false and one that throws a std::exception all end in
      // the same notice. Catching here also keeps that exception from passing through Qt's signal
      // handling.
      try {
        opened = in.launcher && in.launcher->launch(QUrl(inviteShareUrl(in.account.phone, message)));
      } catch (const std::exception &) {
        opened = false;
      }
      if (!opened) showAppSnackBarOn(content, trEnBn(bn, QStringLiteral("Could not open WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ খোলা যায়নি")));
    });
  }
  if (code) {
    QPushButton *copyCode = resendButton(trEnBn(bn, QStringLiteral("Copy code"), QStringLiteral("কোড কপি")), "invite-copy-code",
                                         "outlined", content);
    column->addWidget(copyCode);
    QObject::connect(copyCode, &QPushButton::clicked, content, [content, value = *code, bn] {
      copyToClipboard(content, value, trEnBn(bn, QStringLiteral("Setup code copied"), QStringLiteral("সেটআপ কোড কপি হয়েছে")));
    });
  }
  // Added outside the conditions above, so the sheet has its Close button whichever of link and
  // code came back.
  QPushButton *close = resendButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")), "invite-resend-result-close",
                                    "text", content);
  column->addWidget(close);
  QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

}  // namespace resend_invite_detail

namespace rid = resend_invite_detail;

// The pieces are joined with + and not through numbered placeholders, so a name or link that
// happens to contain %1 goes through unchanged. The 24 hours are fixed wording in both languages
// and are not taken from the server's answer, so a different link lifetime has to be entered here
// too.
QString inviteShareMessage(const QString &name, const QString &brand, const QString &link, bool bn) {
  if (bn) {
    return QStringLiteral("হ্যালো ") + name + QStringLiteral(" — আপনার ") + brand +
           QStringLiteral(" স্টাফ অ্যাকাউন্ট সেটআপের জন্য তৈরি। পাসওয়ার্ড ঠিক করতে এই লিংকটি ওয়েব ব্রাউজারে খুলুন:\n") + link +
           QStringLiteral("\n\nপাঠানোর ২৪ ঘণ্টা পর লিংকটি আর কাজ করবে না।");
  }
  return QStringLiteral("Hi ") + name + QStringLiteral(" — your ") + brand +
         QStringLiteral(" staff account is ready to set up. Open this link in a web browser to choose your password:\n") + link +
         QStringLiteral("\n\nIt stops working 24 hours after it was sent.");
}

QString inviteShareUrl(const std::optional<QString> &phone, const QString &message) {
  // The view points into `phone`, which outlives this call. A missing number is passed on as
  // missing, so it shares the fallback below with a number that gives no chat link.
  const std::optional<QStringView> number = phone ? std::optional<QStringView>(*phone) : std::nullopt;
  if (const std::optional<QString> chat = buildWaMeUrl(number, message)) return *chat;
  // The message has to be encoded, because it holds spaces, line breaks and a link. A raw & inside
  // that link would end the text parameter early; encoded it becomes %26, and a line break becomes
  // %0A.
  return QString::fromLatin1(kWhatsAppChatLinkBase) + QStringLiteral("?text=") + encodeUriComponent(message);
}

std::optional<QString> inviteResendsLeftLabel(const InviteResendResult &result, bool bn) {
  // Tests whether the numbers are present, not how large they are, so a remaining count of 0 still
  // gives a label.
  if (!result.limit || !result.remaining) return std::nullopt;
  const QString limit = inviteNumber(*result.limit, bn);
  const QString remaining = inviteNumber(*result.remaining, bn);
  // The two numbers swap places between the languages: with a limit of 5 and 4 remaining, English
  // reads 4 of 5, while the Bengali sentence names the 5 first.
  return bn ? QStringLiteral("আজ ") + limit + QStringLiteral("টির মধ্যে ") + remaining + QStringLiteral("টি আবার-পাঠানো বাকি")
            : remaining + QStringLiteral(" of ") + limit + QStringLiteral(" resends left today");
}

// Each wait returns to the event loop, where the page may be deleted, hence the QPointer that is
// tested before the page is used again. `account` is taken by value and lives in the coroutine's
// frame. `container` is a reference that is read after the confirmation, so it must still exist
// then.
QCoro::Task<void> showResendInviteFlow(QWidget *pageWidget, ProviderContainer &container, User account) {
  const QPointer<QWidget> page(pageWidget);
  // The confirmation, the notices and the refusal texts use the language read here; the result
  // sheet reads it again when it is built.
  const bool bn = isBengaliContext(pageWidget);
  DetailConfirmSetup confirm;
  confirm.key = QStringLiteral("invite-resend-confirm");
  confirm.title = trEnBn(bn, QStringLiteral("Resend the invite?"), QStringLiteral("আমন্ত্রণ আবার পাঠাবেন?"));
  confirm.text = trEnBn(bn,
                        QStringLiteral("A new setup link is created and the previous one stops working. The email is sent "
                                       "again, and you can copy or share the new link yourself. Needs a connection."),
                        QStringLiteral("নতুন একটি সেটআপ লিংক তৈরি হবে এবং আগের লিংকটি আর কাজ করবে না। ইমেইলটি আবার পাঠানো হবে, আর "
                                       "নতুন লিংকটি আপনি নিজেও কপি বা শেয়ার করতে পারবেন। সংযোগ প্রয়োজন।"));
  confirm.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  confirm.confirmLabel = trEnBn(bn, QStringLiteral("Resend"), QStringLiteral("আবার পাঠান"));
  confirm.confirmKey = QStringLiteral("invite-resend-confirm-cta");
  const std::optional<bool> answer = co_await askDetailConfirm(pageWidget, confirm);
  // Only an answer of exactly true goes on: false and an empty answer both compare unequal to true
  // and end the flow before a request is made.
  if (!page || answer != true) co_return;

  // What the sheet needs is read before the request: the page may go while it runs.
  const std::shared_ptr<UsersActionsController> actions = container.read(usersActionsControllerProvider);
  rid::SheetInputs inputs{account, {}, container.read(brandNameProvider), container.read(urlLauncherProvider)};
  // The shared pointer held in this frame keeps the controller alive until the request has
  // finished, even if the page goes meanwhile. No path below leads back here, so one confirmation
  // makes at most one request.
  const UserActionResult<InviteResendResult> result = co_await actions->resendInvite(account.id);
  if (!page) co_return;
  if (result.isErr()) {
    // Refers into `result`, a local of the coroutine, so it stays valid while the dialog below is
    // awaited.
    const UserActionError &error = result.error();
    if (const std::optional<rid::OutcomeTexts> outcome = rid::outcomeFor(error, bn)) {
      co_await rid::showOutcomeDialog(page, *outcome);
      co_return;
    }
    // A missing connection has its own translated wording; the kinds left over show the message
    // carried by the error as it stands.
    if (error.kind == UserActionErrorKind::inviteNeedsConnection) {
      showAppSnackBarOn(page, trEnBn(bn, QStringLiteral("Resending an invite needs a connection."),
                                    QStringLiteral("আমন্ত্রণ আবার পাঠাতে সংযোগ দরকার।")));
    } else {
      showAppSnackBarOn(page, error.message);
    }
    co_return;
  }
  // Has to happen before the builder is made: the builder copies `inputs`, and a result set
  // afterwards would not reach the sheet.
  inputs.result = result.value();
  AppModalSheetOptions options;
  // The height varies with the length of the link and the parts present, so the content must be
  // able to scroll on a small screen.
  options.scrollableContent = true;
  ModalContentBuilder<bool> build = [inputs](ModalRoute<bool> &route) { return rid::resultSheet(route, inputs); };
  co_await showAppModalSheet<bool>(page, std::move(build), options);
}

}  // namespace tavro
