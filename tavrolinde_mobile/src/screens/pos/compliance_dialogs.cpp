/*
 * Builds three modal dialogs: two that answer yes or no, and one that collects a reason together
 * with a PIN. The contents of the first two are made by plain functions, whose buttons close the
 * route with true or false; their entry points pass the task through answerOrNo, so a dismissal
 * counts as false. The third is a widget class because its label and its approve button go on
 * changing while it is open. Nothing here changes the cart, signs a pharmacist in or verifies a
 * PIN: the caller has to act on the answer.
 */
#include "tavrolinde_mobile/src/screens/pos/compliance_dialogs.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace compliance_dialogs_detail {

// One framed box for one finding: the product's name, the message, and the citation if there is
// one. The texts are copied into labels, so the block need not outlive the call.
QFrame *findingBox(QWidget *parent, const ComplianceBlock &block) {
  auto *box = new QFrame(parent);
  box->setObjectName(QStringLiteral("pos-hard-block-finding"));
  box->setAttribute(Qt::WA_StyledBackground, true);
  // The selector carries the object name set above, and the two must stay equal or the box loses
  // its frame. Naming the frame also keeps the border off the labels inside, which are QFrames
  // themselves and would match a plain QFrame rule.
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#pos-hard-block-finding { background: %1; border: 1px solid %2; border-radius: 8px; }")
        .arg(cssColor(colors, ColorToken::dangerSubtle), cssColor(colors, ColorToken::danger));
  });
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  QLabel *name = posDialogText(box, block.product.name);
  name->setFont(kitFont(kitTextTheme().bodyMedium, 600));
  setTextTone(name, ColorToken::danger);
  column->addWidget(name);
  QLabel *message = posDialogText(box, block.message);
  setTextTone(message, ColorToken::danger);
  column->addWidget(message);
  // An empty citation gets no label, since an empty one would still take up a line and its
  // spacing.
  if (!block.citation.isEmpty()) {
    QLabel *citation = posDialogText(box, block.citation, true);
    citation->setObjectName(QStringLiteral("pos-hard-block-citation"));
    QFont font = kitFont(kitTextTheme().bodySmall);
    font.setItalic(true);
    citation->setFont(font);
    column->addWidget(citation);
  }
  return box;
}

// The route is held by reference in the click handlers, so it must stay valid while the content
// can receive clicks. The blocks are read only during this call.
QWidget *hardBlockContent(QWidget *context, const QList<ComplianceBlock> &blocks, ModalRoute<bool> &route) {
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("pos-hard-block-dialog"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QStringLiteral("slash-circle"), ColorToken::danger,
                                    trEnBn(bn, QStringLiteral("Sale blocked"), QStringLiteral("বিক্রয় ব্লক করা হয়েছে"))));
  column->addWidget(posDialogText(
      content,
      trEnBn(bn, QStringLiteral("These items cannot be sold. Bangladesh law does not allow an override."),
             QStringLiteral("এই পণ্যগুলো বিক্রি করা যাবে না। বাংলাদেশের আইন কোনো ওভাররাইডের অনুমতি দেয় না।")),
      true));
  // Boxes appear in the order of the list with no merging: a product with two findings is shown
  // twice, once with each message.
  for (const ComplianceBlock &block : blocks) column->addWidget(findingBox(content, block));
  QHBoxLayout *actions = posDialogActions();
  QPushButton *close = posDialogButton(content, trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")),
                                       QStringLiteral("pos-hard-block-close"), "text");
  QPushButton *remove =
      posDialogButton(content, trEnBn(bn, QStringLiteral("Remove offending lines"), QStringLiteral("সমস্যাযুক্ত লাইনগুলো সরান")),
                      QStringLiteral("pos-hard-block-remove"), "filled");
  actions->addWidget(close);
  actions->addWidget(remove);
  column->addLayout(actions);
  QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(false); });
  // True only reports the choice. The offending lines are still in the cart when the dialog
  // closes, and the caller has to take them out.
  QObject::connect(remove, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

// Same pattern as hardBlockContent, but it lists bare names instead of boxes, and the affirmative
// answer means that a sign-in should follow.
QWidget *controlledDrugContent(QWidget *context, const QStringList &names, ModalRoute<bool> &route) {
  const bool bn = isBengaliContext(context);
  auto *content = new QWidget(context);
  content->setObjectName(QStringLiteral("pos-ncd-refusal-dialog"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(10);
  column->addWidget(posDialogHeader(content, QStringLiteral("slash-circle"), ColorToken::danger,
                                    trEnBn(bn, QStringLiteral("Grade-A pharmacist required"),
                                           QStringLiteral("গ্রেড-এ ফার্মাসিস্ট প্রয়োজন"))));
  QLabel *why = posDialogText(
      content,
      trEnBn(bn,
             QStringLiteral("NCD Class A or B drugs cannot be dispensed without a Grade-A pharmacist on duty. Sign a "
                            "Grade-A pharmacist in, or take these lines out of the sale."),
             QStringLiteral("দায়িত্বে গ্রেড-এ ফার্মাসিস্ট ছাড়া এনসিডি শ্রেণি এ বা বি-এর ওষুধ দেওয়া যায় না। একজন গ্রেড-এ "
                            "ফার্মাসিস্ট সাইন ইন করান, অথবা এই লাইনগুলো বিক্রি থেকে সরান।")));
  why->setObjectName(QStringLiteral("pos-ncd-refusal-text"));
  column->addWidget(why);
  // Names are shown as given, one line each, so a name that occurs twice in the list appears
  // twice.
  for (const QString &name : names) {
    QLabel *line = posDialogText(content, QStringLiteral("• ") + name);
    setTextTone(line, ColorToken::danger);
    column->addWidget(line);
  }
  QHBoxLayout *actions = posDialogActions();
  QPushButton *close = posDialogButton(content, trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")),
                                       QStringLiteral("pos-ncd-refusal-close"), "text");
  QPushButton *signIn = posDialogButton(content, trEnBn(bn, QStringLiteral("Pharmacist sign-in"), QStringLiteral("ফার্মাসিস্ট সাইন ইন")),
                                        QStringLiteral("pos-ncd-refusal-sign-in"), "filled");
  actions->addWidget(close);
  actions->addWidget(signIn);
  column->addLayout(actions);
  QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(false); });
  // Closing comes first: this dialog is finished before the caller can start the sign-in.
  QObject::connect(signIn, &QPushButton::clicked, content, [&route] { route.close(true); });
  return content;
}

// Content of the override dialog. Both text fields feed recheck, which enables Approve only while
// canConfirm holds; Approve then closes the route with the two trimmed texts, and Cancel dismisses
// it without a result. The session provider affects only the label above the PIN field, not
// whether Approve is enabled.
class LoggedOverrideContent final : public QWidget {
 public:
  // Creates the widgets before it connects anything, because the callbacks use pinLabel_, reason_,
  // pin_ and approve_ without null checks.
  LoggedOverrideContent(ProviderContainer &container, const ComplianceBlock &block,
                        ModalRoute<LoggedOverrideResult> &route, QWidget *parent)
      : QWidget(parent), route_(route) {
    setObjectName(QStringLiteral("pos-override-dialog"));
    bn_ = isBengaliContext(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    column->addWidget(posDialogHeader(this, QString::fromLatin1(icons::warning), ColorToken::warning,
                                      trEnBn(bn_, QStringLiteral("Pharmacist override required"),
                                             QStringLiteral("ফার্মাসিস্ট ওভাররাইড প্রয়োজন"))));
    column->addWidget(posDialogText(this, block.message));
    if (!block.citation.isEmpty()) {
      QLabel *citation = posDialogText(this, block.citation, true);
      QFont font = kitFont(kitTextTheme().bodySmall);
      font.setItalic(true);
      citation->setFont(font);
      column->addWidget(citation);
    }
    column->addWidget(posDialogText(this,
                                    trEnBn(bn_, QStringLiteral("Reason (e.g. \"verbal confirmation from Dr. Ombrel\")"),
                                           QStringLiteral("কারণ (যেমন \"ডা. ওমব্রেলের মৌখিক নিশ্চিতকরণ\")")),
                                    true));
    reason_ = new QPlainTextEdit(this);
    reason_->setObjectName(QStringLiteral("pos-override-reason"));
    // Makes Tab move on to the PIN field; by default a QPlainTextEdit would insert a tab character
    // into the reason.
    reason_->setTabChangesFocus(true);
    const int line = reason_->fontMetrics().lineSpacing();
    // Keeps the field between two and three lines high whatever the font, with 16 pixels for its
    // frame and margins. A line spacing of 18 gives 52 to 70 pixels; longer reasons scroll.
    reason_->setMinimumHeight(line * 2 + 16);
    reason_->setMaximumHeight(line * 3 + 16);
    column->addWidget(reason_);
    pinLabel_ = posDialogText(this, QString(), true);
    column->addWidget(pinLabel_);
    pin_ = new QLineEdit(this);
    pin_->setObjectName(QStringLiteral("pos-override-pin"));
    pin_->setEchoMode(QLineEdit::Password);
    // Caps the PIN at 6 characters, while canConfirm asks for at least 4, so 4 to 6 are accepted.
    pin_->setMaxLength(6);
    // These are hints to an on-screen keyboard, not a filter on the text.
    pin_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    column->addWidget(pin_);
    QHBoxLayout *actions = posDialogActions();
    QPushButton *cancel = posDialogButton(this, trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                          QStringLiteral("pos-override-cancel"), "text");
    approve_ = posDialogButton(this, trEnBn(bn_, QStringLiteral("Approve & log"), QStringLiteral("অনুমোদন ও লগ করুন")),
                               QStringLiteral("pos-override-approve"), "filled");
    actions->addWidget(cancel);
    actions->addWidget(approve_);
    column->addLayout(actions);
    // Ties the label to the pharmacist session, so the name beside the PIN field follows the
    // provider while the dialog is open. The label was created empty and gets its text only
    // through this callback.
    watch(this, container, pharmacistSessionProvider,
          [this](const std::optional<PharmacistSession> &session) { showPinLabel(session); });
    connect(reason_, &QPlainTextEdit::textChanged, this, [this] { recheck(); });
    connect(pin_, &QLineEdit::textChanged, this, [this] { recheck(); });
    connect(cancel, &QPushButton::clicked, this, [this] { route_.dismiss(); });
    connect(approve_, &QPushButton::clicked, this, [this] {
      // Tests again at the click, so that a result never leaves with fewer characters than
      // required. The texts are trimmed as in canConfirm, which means that what was counted is
      // what is returned.
      if (canConfirm()) route_.close(LoggedOverrideResult{reason_->toPlainText().trimmed(), pin_->text().trimmed()});
    });
    // No textChanged has fired yet, so this call puts Approve into its disabled starting state.
    recheck();
    // Focus is requested once the event loop runs again, when the sheet has had the chance to show
    // the content. The field is copied into the lambda and also serves as context, so the call is
    // dropped if it has been destroyed.
    QTimer::singleShot(0, reason_, [field = reason_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  // With a session the label names the pharmacist whose PIN is wanted; without one it falls back
  // to a general wording, and the dialog can still be filled in.
  void showPinLabel(const std::optional<PharmacistSession> &session) {
    if (session) {
      pinLabel_->setText(session->displayName + trEnBn(bn_, QStringLiteral(" — PIN"), QStringLiteral(" — পিন")));
    } else {
      pinLabel_->setText(trEnBn(bn_, QStringLiteral("Pharmacist PIN"), QStringLiteral("ফার্মাসিস্ট পিন")));
    }
  }
  // Counts characters after trimming, so padding does not help: " 123 " has 3 and fails the PIN
  // test, and "  ok " has 2 and fails the reason test.
  bool canConfirm() const {
    return pin_->text().trimmed().size() >= 4 && reason_->toPlainText().trimmed().size() >= 3;
  }
  void recheck() { approve_->setEnabled(canConfirm()); }

  // A reference, so the route must outlive this widget.
  ModalRoute<LoggedOverrideResult> &route_;
  bool bn_ = false;
  // These pointers have no initial value until the constructor assigns them. The widgets belong to
  // this one through Qt's parent chain, so there is no destructor to write.
  QPlainTextEdit *reason_;
  QLabel *pinLabel_;
  QLineEdit *pin_;
  QPushButton *approve_;
};

}  // namespace compliance_dialogs_detail

QCoro::Task<bool> showHardBlockDialog(QWidget *context, QList<ComplianceBlock> blocks) {
  AppModalSheetOptions options;
  // The 48 is the content's left and right margin of 24 each: a text width of 360 gives a sheet of
  // 408. Change it together with setContentsMargins.
  options.desktopMaxWidth = posDialogContentWidth(context, 360) + 48;
  // The number of findings has no limit, so the content must be able to grow beyond the screen
  // height.
  options.scrollableContent = true;
  // Copies the list, because the parameter ends when this function returns its task, while the
  // sheet may still need the builder.
  ModalContentBuilder<bool> build = [blocks](ModalRoute<bool> &route) {
    return compliance_dialogs_detail::hardBlockContent(route.context(), blocks, route);
  };
  return answerOrNo(showAppModalSheet<bool>(context, std::move(build), options));
}

QCoro::Task<bool> showControlledDrugRefusal(QWidget *context, QStringList names) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = posDialogContentWidth(context, 360) + 48;
  options.scrollableContent = true;
  ModalContentBuilder<bool> build = [names](ModalRoute<bool> &route) {
    return compliance_dialogs_detail::controlledDrugContent(route.context(), names, route);
  };
  return answerOrNo(showAppModalSheet<bool>(context, std::move(build), options));
}

QCoro::Task<std::optional<LoggedOverrideResult>> showLoggedOverrideDialog(QWidget *context, ProviderContainer &container,
                                                                          ComplianceBlock block) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = posDialogContentWidth(context, 360) + 48;
  // The pointer makes it plain that the lambda copies an address and not the container, which must
  // therefore outlive the dialog. The block, in contrast, is copied whole.
  ProviderContainer *shared = &container;
  return showAppModalSheet<LoggedOverrideResult>(
      context,
      [shared, block](ModalRoute<LoggedOverrideResult> &route) -> QWidget * {
        // The route's context becomes the parent and so owns the new widget.
        return new compliance_dialogs_detail::LoggedOverrideContent(*shared, block, route, route.context());
      },
      options);
}

}  // namespace tavro
