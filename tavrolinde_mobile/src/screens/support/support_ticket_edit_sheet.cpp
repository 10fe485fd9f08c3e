// The edit sheet of a support ticket: subject, category and priority; Save sends only what changed.
#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

SupportTicketEditForm::SupportTicketEditForm(const SupportTicketDetail &source)
    : ticket(source),
      subject(source.subject),
      category(supportCategories().contains(source.category) ? source.category : QStringLiteral("other")),
      priority(supportPriorities().contains(source.priority) ? source.priority : QStringLiteral("normal")) {}

QString SupportTicketEditForm::trimmedSubject() const { return trimText(subject); }

bool SupportTicketEditForm::subjectValid() const {
  const qsizetype length = trimmedSubject().size();
  return length >= 3 && length <= 200;
}

bool SupportTicketEditForm::showsSubjectError() const { return !trimmedSubject().isEmpty() && !subjectValid(); }

bool SupportTicketEditForm::changed() const {
  return trimmedSubject() != ticket.subject || category != ticket.category || priority != ticket.priority;
}

SupportTicketPatch SupportTicketEditForm::patch() const {
  SupportTicketPatch patch;
  if (trimmedSubject() != ticket.subject) patch.subject = trimmedSubject();
  if (category != ticket.category) patch.category = category;
  if (priority != ticket.priority) patch.priority = priority;
  return patch;
}

namespace {

QComboBox *supportEditChoice(const QString &key, const QStringList &wires, const QString &current,
                             QString (*label)(bool, const QString &), bool bn, QWidget *parent) {
  auto *box = new QComboBox(parent);
  box->setObjectName(key);
  box->setMinimumHeight(44);
  for (const QString &wire : wires) box->addItem(label(bn, wire), wire);
  box->setCurrentIndex(int(wires.indexOf(current)));
  return box;
}

QLabel *supportEditLabel(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().labelLarge, 600));
  bindTextColor(label, ColorToken::fg);
  return label;
}

}  // namespace

QCoro::Task<std::optional<SupportTicketPatch>> openSupportTicketEditSheet(QWidget *context, SupportTicketDetail ticket) {
  const bool bn = isBengaliContext(context);
  // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
  ModalContentBuilder<SupportTicketPatch> builder = [ticket, bn](ModalRoute<SupportTicketPatch> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("support-edit-sheet"));
    auto form = std::make_shared<SupportTicketEditForm>(ticket);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    auto *title = new QLabel(trEnBn(bn, QStringLiteral("Edit ticket"), QStringLiteral("টিকিট সম্পাদনা")), panel);
    QFont titleFont = kitFont(kitTextTheme().titleLarge, 600);
    titleFont.setPixelSize(18);
    title->setFont(titleFont);
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    column->addSpacing(6);
    column->addWidget(supportEditLabel(trEnBn(bn, QStringLiteral("Subject"), QStringLiteral("বিষয়")), panel));
    auto *subject = new QLineEdit(form->subject, panel);
    subject->setObjectName(QStringLiteral("support-edit-subject"));
    subject->setMaxLength(200);
    subject->setMinimumHeight(44);
    column->addWidget(subject);
    auto *errorLine = new QLabel(trEnBn(bn, QStringLiteral("Subject must be at least 3 characters"), QStringLiteral("বিষয় অন্তত ৩ অক্ষর হতে হবে")), panel);
    errorLine->setObjectName(QStringLiteral("support-edit-subject-error"));
    errorLine->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(errorLine, ColorToken::danger);
    column->addWidget(errorLine);
    auto *counter = new QLabel(panel);
    counter->setObjectName(QStringLiteral("support-edit-subject-counter"));
    counter->setFont(kitFont(kitTextTheme().labelSmall));
    counter->setAlignment(Qt::AlignRight);
    bindTextColor(counter, ColorToken::fgMuted);
    column->addWidget(counter);
    column->addWidget(supportEditLabel(trEnBn(bn, QStringLiteral("Category"), QStringLiteral("বিভাগ")), panel));
    QComboBox *category = supportEditChoice(QStringLiteral("support-edit-category"), supportCategories(), form->category, &supportCategoryLabel, bn, panel);
    column->addWidget(category);
    column->addSpacing(6);
    column->addWidget(supportEditLabel(trEnBn(bn, QStringLiteral("Priority"), QStringLiteral("অগ্রাধিকার")), panel));
    QComboBox *priority = supportEditChoice(QStringLiteral("support-edit-priority"), supportPriorities(), form->priority, &supportPriorityLabel, bn, panel);
    column->addWidget(priority);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("support-edit-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setMinimumHeight(44);
    auto *save = new QPushButton(trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), panel);
    save->setObjectName(QStringLiteral("support-edit-save"));
    save->setProperty("variant", QStringLiteral("filled"));
    save->setMinimumHeight(44);
    save->setMinimumWidth(96);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    const auto refresh = [form, errorLine, counter, save, subject, bn] {
      errorLine->setVisible(form->showsSubjectError());
      counter->setText(localizedInt(subject->text().size(), bn) + QLatin1Char('/') + localizedInt(200, bn));
      save->setEnabled(form->canSave());
    };
    QObject::connect(subject, &QLineEdit::textChanged, panel, [form, refresh](const QString &text) {
      form->subject = text;
      refresh();
    });
    QObject::connect(category, &QComboBox::currentIndexChanged, panel, [form, category, refresh] {
      if (category->currentIndex() >= 0) form->category = category->currentData().toString();
      refresh();
    });
    QObject::connect(priority, &QComboBox::currentIndexChanged, panel, [form, priority, refresh] {
      if (priority->currentIndex() >= 0) form->priority = priority->currentData().toString();
      refresh();
    });
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(save, &QPushButton::clicked, panel, [&route, form] {
      if (!form->subjectValid()) return;
      route.close(form->patch());
    });
    refresh();
    return panel;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.backgroundColor = ColorToken::surface;
  co_return co_await showAppModalSheet<SupportTicketPatch>(context, std::move(builder), options);
}

}  // namespace tavro
