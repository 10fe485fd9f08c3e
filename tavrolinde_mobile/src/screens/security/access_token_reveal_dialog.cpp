/*
 * Shows a newly minted token's secret and keeps the dialog open until the user confirms having
 * saved it. buildAccessTokenReveal() makes the content and calls `onDone` from the Done button,
 * which is enabled while the tick is set. showAccessTokenReveal() puts that content in a modal,
 * turns off closing by Escape or by a click outside, and completes once the dialog has closed. One
 * callback writes the words, at build time and on a language switch, and shares with the copy
 * button whether the token was copied.
 */
#include "tavrolinde_mobile/src/screens/security/access_token_reveal_dialog.h"

#include "platform/secret_clipboard.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tavro {

namespace access_token_reveal_detail {

// Swallows Escape on its way to the panel, so that only Done closes the dialog.
class KeepOpenOnEscape final : public QObject {
 public:
  using QObject::QObject;
  // Accepting ShortcutOverride asks Qt to deliver Escape as an ordinary key press instead of
  // running a shortcut bound to it, and that event is passed on. The KeyPress that follows is
  // stopped by returning true. Both types are QKeyEvents, which makes the cast valid.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape) return false;
    event->accept();
    return event->type() == QEvent::KeyPress;
  }
};

QFont monospaceFont(const QFont &base) {
  QFont font = base;
  font.setFamilies({QStringLiteral("Menlo"), QStringLiteral("Consolas"), QStringLiteral("Courier"), QStringLiteral("Noto Sans Mono"),
                    QStringLiteral("monospace")});
  // Steers the choice when none of the listed families is installed, so that the text still tends
  // to a fixed-width font.
  font.setStyleHint(QFont::Monospace);
  return font;
}

QLabel *selectableMono(const QString &text, const char *key, ColorToken color, QWidget *parent) {
  QLabel *label = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, color, parent);
  label->setObjectName(QString::fromLatin1(key));
  // Starts from the font the themed label already has, so its size stays and the family changes.
  label->setFont(monospaceFont(label->font()));
  label->setText(text);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setWordWrap(true);
  return label;
}

}  // namespace access_token_reveal_detail

// `minted` has to live only for this call, because the name, token and endpoint are copied into
// the widgets and handlers. Those copies go when the returned widget is destroyed.
QWidget *buildAccessTokenReveal(const MintedAccessToken &minted, bool bengali, std::function<void()> onDone, QWidget *parent) {
  using namespace access_token_reveal_detail;
  auto *content = new QWidget(parent);
  content->setObjectName(QStringLiteral("access-token-reveal"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(10);
  auto *icon = new QLabel(content);
  icon->setPixmap(themedIcon(QStringLiteral("key"), ColorToken::warning, content).pixmap(24, 24));
  titleRow->addWidget(icon, 0, Qt::AlignTop);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
  title->setObjectName(QStringLiteral("access-token-reveal-title"));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  const QString name = minted.accessToken.name;
  QLabel *paragraph = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
  paragraph->setObjectName(QStringLiteral("access-token-reveal-text"));
  column->addWidget(paragraph);

  auto *box = new QFrame(content);
  box->setObjectName(QStringLiteral("access-token-secret-box"));
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#access-token-secret-box { background: %1; border: 1px solid %2; border-radius: 8px; }")
        .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
  });
  auto *boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(12, 10, 12, 10);
  QLabel *tokenLabel = selectableMono(minted.token, "access-token-secret", ColorToken::fg, box);
  tokenLabel->setProperty(kSecretTextProperty, true);
  boxColumn->addWidget(tokenLabel);
  column->addWidget(box);

  auto *copy = new QPushButton(themedIcon(QStringLiteral("clipboard"), ColorToken::accent, content), QString(), content);
  copy->setObjectName(QStringLiteral("access-token-copy"));
  copy->setProperty("variant", QStringLiteral("outlined"));
  copy->setAutoDefault(false);
  copy->setMinimumHeight(44);
  const QString secret = minted.token;
  QPointer<QPushButton> copyButton(copy);
  // Shared because copyText is itself copied into the click handler and into the callback that
  // sets the words. With a plain bool each copy would have its own, and a language switch after
  // copying would turn the button back to "Copy".
  const auto copied = std::make_shared<bool>(false);
  const auto copyText = [copy, copied](bool bn) {
    copy->setText(*copied ? trEnBn(bn, QStringLiteral("Copied"), QStringLiteral("কপি হয়েছে")) : trEnBn(bn, QStringLiteral("Copy"), QStringLiteral("কপি করুন")));
  };
  QObject::connect(copy, &QPushButton::clicked, content, [copyButton, secret, copied, copyText] {
    copySecretToClipboard(secret);
    // The token is put on the clipboard first, so if the button is gone when that call returns,
    // just the feedback is skipped.
    if (!copyButton) return;
    *copied = true;
    // Read at the click, since the language may have changed after the dialog was built.
    const bool bn = isBengaliContext(copyButton);
    copyText(bn);
    showAppSnackBarOn(copyButton, trEnBn(bn, QStringLiteral("Token copied"), QStringLiteral("টোকেন কপি হয়েছে")), QStringLiteral("access-token-notice"));
  });
  column->addWidget(copy);

  // These stay null when there is no endpoint, as `clamp` does when the expiry was not shortened,
  // and the callback that sets the words checks for that. They must be assigned before that
  // callback is made, because it captures the pointers by value.
  QLabel *label = nullptr;
  QLabel *note = nullptr;
  if (!minted.mcpEndpoint.isEmpty()) {
    label = wrappedPlainTextLabel(kitTextTheme().labelLarge, 600, ColorToken::fg, content);
    label->setObjectName(QStringLiteral("access-token-endpoint-label"));
    column->addWidget(label);
    column->addWidget(selectableMono(minted.mcpEndpoint, "access-token-endpoint", ColorToken::fgMuted, content));
    note = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, content);
    note->setObjectName(QStringLiteral("access-token-endpoint-note"));
    column->addWidget(note);
  }
  QLabel *clamp = nullptr;
  if (minted.ttlClamped) {
    clamp = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::info, content);
    clamp->setObjectName(QStringLiteral("access-token-ttl-clamped"));
    column->addWidget(clamp);
  }

  auto *ack = new QCheckBox(content);
  ack->setObjectName(QStringLiteral("access-token-ack"));
  column->addWidget(ack);

  auto *actions = new QHBoxLayout;
  actions->addStretch(1);
  auto *done = new QPushButton(content);
  done->setObjectName(QStringLiteral("access-token-reveal-done"));
  done->setAutoDefault(false);
  done->setMinimumHeight(44);
  done->setMinimumWidth(120);
  done->setEnabled(false);
  // Done follows the tick both ways, so clearing it disables the button again. Having used the
  // copy button is not a condition.
  QObject::connect(ack, &QCheckBox::toggled, done, &QPushButton::setEnabled);
  QObject::connect(done, &QPushButton::clicked, content, [onDone = std::move(onDone)] {
    if (onDone) onDone();
  });
  actions->addWidget(done);
  column->addLayout(actions);

  // The words, now and again in a language switched while the dialog is open (the tick and the secret stay).
  const auto tell = [title, paragraph, name, copyText, label, note, clamp, ack, done](bool bn) {
    title->setText(trEnBn(bn, QStringLiteral("Copy it now — you won't see it again"), QStringLiteral("এখনই কপি করুন — আর দেখা যাবে না")));
    paragraph->setText(bn ? QStringLiteral("“%1”-এ এখনই বসিয়ে দিন। আমরা এর কোনো কপি রাখি না, তাই হারিয়ে গেলে এটি বাতিল করে নতুন একটি বানাতে হবে।").arg(name)
                          : QStringLiteral("Paste this into “%1” straight away. We keep no copy of it, so if you lose it you will have to "
                                           "cancel this token and create another.")
                                .arg(name));
    copyText(bn);
    if (label) label->setText(trEnBn(bn, QStringLiteral("Address for the tool"), QStringLiteral("টুলের জন্য ঠিকানা")));
    if (note) {
      note->setText(trEnBn(bn, QStringLiteral("Your tool needs this address as well as the token above."),
                           QStringLiteral("টোকেনের সাথে এই ঠিকানাটিও আপনার টুলে দিতে হবে।")));
    }
    if (clamp) {
      clamp->setText(trEnBn(bn, QStringLiteral("We shortened the expiry to the longest we allow, 1 year."),
                            QStringLiteral("মেয়াদ কমিয়ে আমাদের সর্বোচ্চ সীমা ১ বছর করা হয়েছে।")));
    }
    ack->setText(trEnBn(bn, QStringLiteral("I've saved it somewhere safe"), QStringLiteral("আমি এটি নিরাপদ জায়গায় রেখে দিয়েছি")));
    done->setText(trEnBn(bn, QStringLiteral("Done"), QStringLiteral("হয়ে গেছে")));
  };
  tell(bengali);
  watchLocale(content, [content, tell] { tell(isBengaliContext(content)); });
  return content;
}

// The task carries no value; its completion tells the caller that the dialog has closed. `minted`
// is taken by value so that the coroutine has its own token to work from and does not depend on
// the caller's.
QCoro::Task<void> showAccessTokenReveal(QWidget *context, MintedAccessToken minted) {
  const bool bengali = isBengaliContext(context);
  // The secret is held by this frame and the dialog's own widgets only; both go when the dialog closes.
  auto held = std::make_shared<MintedAccessToken>(std::move(minted));
  ModalContentBuilder<bool> build = [held, bengali](ModalRoute<bool> &route) -> QWidget * {
    QWidget *content = buildAccessTokenReveal(*held, bengali, [&route] { route.close(true); }, route.context());
    // Escape reaches the overlay through the panel, wherever the focus is inside it, or the overlay itself.
    for (QWidget *up = route.context(); up; up = up->parentWidget()) {
      // A key event that the focused child does not take moves up through its parents, so each
      // widget from the panel to the overlay gets a filter. The filters are children of `content`,
      // and Qt drops a destroyed filter by itself, so none stays behind.
      up->installEventFilter(new access_token_reveal_detail::KeepOpenOnEscape(content));
      // Checked after the filter is installed, so the overlay is covered too and the widgets above
      // it are left alone.
      if (qobject_cast<ModalOverlay *>(up)) break;
    }
    return content;
  };
  AppModalSheetOptions options;
  // A stray click beside the dialog would otherwise lose a token that cannot be shown again.
  options.barrierDismissible = false;
  options.scrollableContent = true;
  (void)co_await showAppModalSheet<bool>(context, build, options);
}

}  // namespace tavro
