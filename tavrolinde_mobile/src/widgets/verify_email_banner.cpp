/*
 * Builds a one-row strip of icon, wrapped text and close button, whose wording and colours come
 * from the last status given. The constructor lays out the parts and starts in the confirmed
 * state; `setStatus` then rewrites text, icons, tip and background together. The flag `ok_` is
 * shared between `setStatus` and the style sheet callback, so that a sheet made later agrees with
 * the status shown.
 */
#include "tavrolinde_mobile/src/widgets/verify_email_banner.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tavro {

namespace verify_widgets_detail {

// The banner's own sheet names its text colour too: a sheet on the banner would leave the label in the
// style's default colour.
QString bannerSheet(const ViraroziColors &colors, bool ok) {
  // The id selector keeps the background and rounded corners on the banner itself, while the
  // QLabel rule reaches the labels inside it. `ok` picks only the background; the text colour is
  // the same for both.
  return QStringLiteral("QWidget#login-verify-banner { background: %1; border-radius: 8px; } QLabel { color: %2; }")
      .arg(cssColor(colors, ok ? ColorToken::successSubtle : ColorToken::warningSubtle), cssColor(colors, ColorToken::fg));
}

}  // namespace verify_widgets_detail

// `onDismiss` must hold a function: calling an empty std::function throws. A click only calls it,
// and the banner does not hide itself, so taking it off the page is up to the callback.
VerifyEmailBanner::VerifyEmailBanner(std::function<void()> onDismiss, QWidget *parent) : QWidget(parent) {
  using verify_widgets_detail::bannerSheet;
  setObjectName(QStringLiteral("login-verify-banner"));
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 6, 10);
  row->setSpacing(10);
  icon_ = new QLabel(this);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("login-verify-banner-text"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setFont(kitFont(kitTextTheme().bodySmall, 500));
  bindTextColor(text_, ColorToken::fg);
  bindStyleSheet(this, [this](const ViraroziColors &colors) { return bannerSheet(colors, ok_); });
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("login-verify-banner-dismiss"));
  close_->setProperty("variant", QStringLiteral("icon"));
  connect(close_, &QToolButton::clicked, this, [onDismiss] { onDismiss(); });
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  row->addWidget(close_, 0, Qt::AlignTop);
  // Comes last because it writes to all three child widgets.
  setStatus(VerifyStatus::ok);
}

QString VerifyEmailBanner::text() const { return text_->text(); }

void VerifyEmailBanner::setStatus(VerifyStatus status) {
  using verify_widgets_detail::bannerSheet;
  const bool ok = status == VerifyStatus::ok;
  switch (status) {
    case VerifyStatus::ok:
      text_->setText(trEnBn(this, QStringLiteral("Email confirmed. You can sign in now."), QStringLiteral("ইমেইল নিশ্চিত হয়েছে। এখন সাইন ইন করুন।")));
      break;
    case VerifyStatus::expired:
      text_->setText(trEnBn(this, QStringLiteral("That confirmation link expired. Request a new one."),
                            QStringLiteral("নিশ্চিতকরণ লিংকের মেয়াদ শেষ। নতুন লিংকের জন্য অনুরোধ করুন।")));
      break;
    case VerifyStatus::error:
      text_->setText(trEnBn(this, QStringLiteral("Couldn't confirm your email. Request a new link."),
                            QStringLiteral("ইমেইল নিশ্চিত করা যায়নি। নতুন লিংকের জন্য অনুরোধ করুন।")));
      break;
  }
  // Expired and failed look the same, a warning triangle on the warning background, and differ
  // only in their text.
  const ColorToken fg = ok ? ColorToken::success : ColorToken::warning;
  icon_->setPixmap(themedPixmap(ok ? QStringLiteral("shield-check") : QStringLiteral("exclamation-triangle"), fg, 18, this));
  close_->setIcon(themedIcon(QStringLiteral("x-lg"), fg, close_));
  close_->setToolTip(trEnBn(this, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  // Kept for the callback bound in the constructor, which reads it whenever it makes the sheet
  // again.
  ok_ = ok;
  if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(bannerSheet(*colors, ok));
}

}  // namespace tavro
