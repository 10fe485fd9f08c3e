/*
 * Offers to restore a saved trade-in draft, and asks for confirmation before one is discarded. The
 * banner builds its widgets once; afterwards refresh sets its visibility and age line, and the two
 * buttons do nothing but call the callbacks given to the constructor. confirmTradeInDraftDiscard
 * stands apart: it opens a modal sheet, waits for the answer and returns it, clearing nothing
 * itself, and the banner does not call it.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_resume_banner_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The texts object is kept by reference and must outlive the banner. Fixed words are registered
// with it through text and told, while age_ starts empty and is filled by refresh alone, because
// its sentence contains a value that changes.
IntakeResumeBanner::IntakeResumeBanner(IntakeFormTexts &texts, std::function<void()> onDiscard, std::function<void()> onResume, QWidget *parent)
    : TonePanel(ColorToken::accentSubtle, ColorToken::accent, 10, parent), texts_(texts) {
  setObjectName(QStringLiteral("tradein-resume-draft-banner"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *restore = new QLabel(this);
  restore->setPixmap(themedIcon(QStringLiteral("arrow-counterclockwise"), ColorToken::accent, restore).pixmap(20, 20));
  row->addWidget(restore, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  age_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-resume-draft-title"), this);
  age_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  keepAsciiDigits(age_);  // the draft's age, as the rest of the banner's figures
  lines->addWidget(age_);
  lines->addWidget(texts_.text(IntakeFormTexts::words("ID numbers and photos need to be re-entered.", "পরিচয়পত্র নম্বর ও ছবি পুনরায় দিতে হবে।"),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this));
  row->addLayout(lines, 1);
  auto *discard = new QPushButton(this);
  texts_.told([discard](bool bn) { discard->setText(trEnBn(bn, QStringLiteral("Discard"), QStringLiteral("বাতিল করুন"))); });
  discard->setObjectName(QStringLiteral("tradein-resume-draft-discard"));
  discard->setProperty("variant", QStringLiteral("text"));
  discard->setMinimumHeight(44);
  auto *resume = new QPushButton(this);
  texts_.told([resume](bool bn) { resume->setText(trEnBn(bn, QStringLiteral("Resume"), QStringLiteral("পুনরুদ্ধার"))); });
  resume->setObjectName(QStringLiteral("tradein-resume-draft-resume"));
  resume->setProperty("variant", QStringLiteral("filled"));
  resume->setMinimumHeight(44);
  row->addWidget(discard);
  row->addWidget(resume);
  connect(discard, &QPushButton::clicked, this, [onDiscard = std::move(onDiscard)] { onDiscard(); });
  connect(resume, &QPushButton::clicked, this, [onResume = std::move(onResume)] { onResume(); });
}

// Without a saved time a shown banner keeps the title of the previous call. The age comes from the
// two times passed in, so it stands still, and stays in the language it was written in, until the
// next call.
void IntakeResumeBanner::refresh(bool shown, std::optional<qint64> savedAtMs, qint64 nowMs) {
  setVisible(shown);
  if (!shown || !savedAtMs) return;
  const bool bn = texts_.bengali();
  const QString age = trade_in::relativeSavedAt(*savedAtMs, nowMs, bn);
  // The translated part ends in an open bracket and the closing one is added for both languages,
  // so an age X reads "Resume your saved trade-in draft? (X)".
  age_->setText(trEnBn(bn, QStringLiteral("Resume your saved trade-in draft? ("), QStringLiteral("সংরক্ষিত ট্রেড-ইন খসড়া পুনরুদ্ধার করবেন? (")) + age +
                QLatin1Char(')'));
}

// Cancel closes the route with false, and a sheet that ends without an answer gives an empty
// optional, which value_or also turns into false. Anything but the confirm button therefore counts
// as keeping the draft.
QCoro::Task<bool> confirmTradeInDraftDiscard(QWidget *context) {
  const bool bn = isBengaliContext(context);
  ModalContentBuilder<bool> build = [bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("tradein-discard-confirm-dialog"));
    TwoLanguageTexts words(bn);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *heading = tradeInHeading(QString(), content);
    words.text(heading, "Discard draft?", "খসড়া মুছবেন?");
    column->addWidget(heading);
    QLabel *body = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, QString(), content);
    words.text(body, "This clears the saved trade-in draft and empties the form.", "এই ট্রেড-ইন খসড়ার সব তথ্য মুছে ফর্ম খালি করা হবে।");
    column->addWidget(body);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(content);
    cancel->setObjectName(QStringLiteral("tradein-discard-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    words.text(cancel, "Cancel", "বাতিল");
    auto *confirm = new QPushButton(content);
    confirm->setObjectName(QStringLiteral("tradein-discard-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    words.text(confirm, "Discard", "মুছুন");
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    // Captured by value because the local words ends when the builder returns, while the sheet
    // stays open. The capture comes after the last words.text call, so the copy knows all the
    // texts it has to repeat.
    watchLocale(content, [content, words] { words.tellAgain(isBengaliContext(content)); });
    // The route is held by reference and used long after the builder has returned, so it has to
    // last as long as the content. With content as the connection's context, both handlers go when
    // the widget goes.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, std::move(build));
  co_return answer.value_or(false);
}

}  // namespace tavro
