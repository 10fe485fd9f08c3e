#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_mobile/src/screens/support/support_tickets_screen.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

void limitPlainText(QPlainTextEdit *field, int maxLength, QLabel *counter) {
  const auto apply = [field, maxLength, counter] {
    QString text = field->toPlainText();
    if (text.size() > maxLength) {
      int cut = maxLength;
      if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
      text.truncate(cut);
      const QSignalBlocker quiet(field);
      field->setPlainText(text);
      field->moveCursor(QTextCursor::End);
    }
    if (!counter) return;
    const bool bn = isBengaliContext(counter);
    counter->setText(localizedInt(text.size(), bn) + QLatin1Char('/') + localizedInt(maxLength, bn));
  };
  QObject::connect(field, &QPlainTextEdit::textChanged, field, apply);
  apply();
  if (counter) watchLocale(counter, apply);
}

namespace {

QLabel *supportFieldLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().labelLarge, 600));
  bindTextColor(label, ColorToken::fg);
  return label;
}

QLabel *supportCounterLabel(QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFont(kitFont(kitTextTheme().labelSmall));
  label->setAlignment(Qt::AlignRight);
  bindTextColor(label, ColorToken::fgMuted);
  return label;
}

}  // namespace

SupportTicketNewScreen::SupportTicketNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("support-ticket-new-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *header = new BusinessPageHeader(QString(), QString(), QList<QWidget *>{}, settingsBackButton(router_, QStringLiteral("support-new-back"), this),
                                        this);
  outer->addWidget(header);

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("support-new-body"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *holderColumn = new QVBoxLayout(holder);
  holderColumn->setContentsMargins(16, 16, 16, 16);
  auto *form = new QWidget(holder);
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  QLabel *subjectLabel = supportFieldLabel(QString(), form);
  column->addWidget(subjectLabel);
  subject_ = new QLineEdit(form);
  subject_->setObjectName(QStringLiteral("support-subject"));
  subject_->setMaxLength(kSubjectMax);
  subject_->setMinimumHeight(44);
  column->addWidget(subject_);
  subjectCounter_ = supportCounterLabel(form);
  subjectCounter_->setObjectName(QStringLiteral("support-subject-counter"));
  column->addWidget(subjectCounter_);

  QLabel *categoryLabel = supportFieldLabel(QString(), form);
  column->addWidget(categoryLabel);
  category_ = new QComboBox(form);
  category_->setObjectName(QStringLiteral("support-category"));
  category_->setMinimumHeight(44);
  for (const QString &wire : supportCategories()) category_->addItem(QString(), wire);
  category_->setCurrentIndex(int(supportCategories().indexOf(QStringLiteral("other"))));
  column->addWidget(category_);
  column->addSpacing(10);

  QLabel *messageLabel = supportFieldLabel(QString(), form);
  column->addWidget(messageLabel);
  message_ = new QPlainTextEdit(form);
  message_->setObjectName(QStringLiteral("support-body"));
  message_->setTabChangesFocus(true);
  const int line = QFontMetrics(message_->font()).lineSpacing();
  message_->setMinimumHeight(line * 5 + 16);
  message_->setMaximumHeight(line * 10 + 16);
  column->addWidget(message_);
  messageCounter_ = supportCounterLabel(form);
  messageCounter_->setObjectName(QStringLiteral("support-body-counter"));
  column->addWidget(messageCounter_);
  column->addStretch(1);
  holderColumn->addWidget(PageBody::content(form, holder));
  holderColumn->addStretch(1);
  scroll->setWidget(holder);
  outer->addWidget(scroll, 1);

  SettingsSaveButton save = settingsSaveButton(QStringLiteral("support-new-save"), this);
  save_ = save.button;
  saveLabel_ = save.label;
  spinner_ = save.spinner;
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addWidget(save_);
  outer->addLayout(bottom);

  connect(subject_, &QLineEdit::textChanged, this, [this] { refresh(); });
  limitPlainText(message_, kMessageMax, messageCounter_);
  connect(message_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("support-ticket-create")); });
  connect(subject_, &QLineEdit::returnPressed, message_, [this] { message_->setFocus(); });
  refresh();
  const auto tell = [this, header, subjectLabel, categoryLabel, messageLabel] {
    const bool bn = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bn, QStringLiteral("New ticket"), QStringLiteral("নতুন টিকিট")));
    subjectLabel->setText(trEnBn(bn, QStringLiteral("Subject"), QStringLiteral("বিষয়")));
    subject_->setPlaceholderText(trEnBn(bn, QStringLiteral("Briefly describe the issue"), QStringLiteral("সংক্ষেপে সমস্যাটি বর্ণনা করুন")));
    categoryLabel->setText(trEnBn(bn, QStringLiteral("Category"), QStringLiteral("বিভাগ")));
    for (int i = 0; i < category_->count(); ++i) category_->setItemText(i, supportCategoryLabel(bn, category_->itemData(i).toString()));
    messageLabel->setText(trEnBn(bn, QStringLiteral("Message"), QStringLiteral("বার্তা")));
    message_->setPlaceholderText(trEnBn(bn, QStringLiteral("Tell us what's happening"), QStringLiteral("কী ঘটছে আমাদের জানান")));
    saveLabel_->setText(trEnBn(bn, QStringLiteral("Submit ticket"), QStringLiteral("টিকিট জমা দিন")));
    save_->setAccessibleName(saveLabel_->text());
    refresh();
  };
  tell();
  // A language switched while the form is open: its texts turn to it with the subject, category and message
  // as they were.
  watchLocale(this, tell);
}

bool SupportTicketNewScreen::isValid() const {
  const qsizetype subject = trimText(subject_->text()).size();
  const qsizetype message = trimText(message_->toPlainText()).size();
  return subject >= 3 && subject <= kSubjectMax && message >= 1 && message <= kMessageMax;
}

void SupportTicketNewScreen::refresh() {
  const bool bn = isBengaliContext(this);
  subjectCounter_->setText(localizedInt(subject_->text().size(), bn) + QLatin1Char('/') + localizedInt(kSubjectMax, bn));
  save_->setEnabled(isValid() && !submitting_);
  saveLabel_->setVisible(!submitting_);
  spinner_->setVisible(submitting_);
}

QCoro::Task<void> SupportTicketNewScreen::submit() {
  if (!isValid() || submitting_) co_return;
  SupportTicketInput input;
  input.subject = trimText(subject_->text());
  input.body = trimText(message_->toPlainText());
  input.category = category_->currentData().toString();
  if (input.category.isEmpty()) input.category = QStringLiteral("other");
  submitting_ = true;
  refresh();
  const QPointer<SupportTicketNewScreen> self(this);
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  const std::shared_ptr<SupportActionsController> controller = container_.read(supportActionsControllerProvider);
  const SupportActionResult<SupportTicketDetail> result = co_await controller->createTicket(std::move(input));
  if (!self) co_return;
  submitting_ = false;
  refresh();
  if (!result.isOk()) {
    settingsSnack(host, result.error().message);
    co_return;
  }
  settingsSnack(host, trEnBn(bn, QStringLiteral("Ticket created"), QStringLiteral("টিকিট তৈরি হয়েছে")));
  // This form gives way to the new ticket's thread: back from there is the page that opened the form.
  const QPointer<Router> router(router_);
  const QString location = supportTicketLocation(result.value().id);
  QTimer::singleShot(0, router, [router, location] {
    if (!router) return;
    if (router->canPop()) router->pop();
    router->push(location);
  });
}

}  // namespace tavro
