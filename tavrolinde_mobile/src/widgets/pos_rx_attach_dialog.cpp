#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace rx_dialog_detail {

class RxDialogView final : public QWidget {
 public:
  RxDialogView(ProviderContainer &container, ModalRoute<bool> &route, QWidget *parent)
      : QWidget(parent), container_(container), route_(route), bn_(isBengaliContext(parent)) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("clipboard"), ColorToken::accent, this).pixmap(22, 22));
    head->addWidget(icon);
    auto *title = new QLabel(t("Attach prescription", "প্রেসক্রিপশন সংযুক্ত করুন"), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    head->addWidget(title, 1);
    column->addLayout(head);
    QLabel *law = posLabel(this,
                           t("NCD Act 2018 + Drug Control Ordinance — Rx-required dispenses must carry the prescribing "
                             "doctor on the audit record. All three fields are mandatory.",
                             "এনসিডি আইন ২০১৮ + ঔষধ নিয়ন্ত্রণ অধ্যাদেশ — প্রেসক্রিপশন-আবশ্যক ওষুধ বিক্রিতে অডিট রেকর্ডে "
                             "প্রেসক্রাইবিং ডাক্তারের নাম থাকতে হবে। তিনটি ঘরই বাধ্যতামূলক।"),
                           true, true);
    law->setWordWrap(true);
    column->addWidget(law);
    image_ = field(column, "pos-rx-image", t("Prescription image *", "প্রেসক্রিপশনের ছবি *"),
                   t("file path or web address", "ফাইল পাথ বা ওয়েব ঠিকানা"));
    image_->addAction(themedIcon(QStringLiteral("file-earmark-text"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
    QLabel *imageHelp = posLabel(this,
                                 t("Paste where the prescription's picture is kept: a file path or a web address.",
                                   "প্রেসক্রিপশনের ছবি কোথায় রাখা আছে তা পেস্ট করুন: ফাইল পাথ বা ওয়েব ঠিকানা।"),
                                 true, true);
    imageHelp->setWordWrap(true);
    column->addWidget(imageHelp);
    doctor_ = field(column, "pos-rx-doctor", t("Doctor full name *", "ডাক্তারের পুরো নাম *"), t("e.g. Dr. Kestrin", "যেমন ডা. কেস্ট্রিন"));
    regNo_ = field(column, "pos-rx-reg-no", t("BMDC / DGDA registration no. *", "BMDC / DGDA রেজিস্ট্রেশন নং *"),
                   t("e.g. A-12345", "যেমন A-12345"));
    patient_ = field(column, "pos-rx-patient", t("Patient name (optional)", "রোগীর নাম (ঐচ্ছিক)"), QString());
    error_ = posLabel(this, QString(), false, true);
    error_->setObjectName(QStringLiteral("pos-rx-error"));
    error_->setWordWrap(true);
    setTextTone(error_, ColorToken::danger);
    error_->hide();
    column->addWidget(error_);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(t("Cancel", "বাতিল"), this);
    cancel_->setObjectName(QStringLiteral("pos-rx-cancel"));
    cancel_->setProperty("variant", QStringLiteral("text"));
    cancel_->setAutoDefault(false);
    actions->addWidget(cancel_);
    attach_ = new QPushButton(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, this), t("Attach", "সংযুক্ত করুন"), this);
    attach_->setObjectName(QStringLiteral("pos-rx-attach"));
    attach_->setProperty("variant", QStringLiteral("filled"));
    attach_->setAutoDefault(false);
    actions->addWidget(attach_);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, [this] { route_.close(false); });
    connect(attach_, &QPushButton::clicked, this, [this] { submit(); });
    connect(image_, &QLineEdit::returnPressed, doctor_, [this] { doctor_->setFocus(); });
    connect(doctor_, &QLineEdit::returnPressed, regNo_, [this] { regNo_->setFocus(); });
    connect(regNo_, &QLineEdit::returnPressed, patient_, [this] { patient_->setFocus(); });
    connect(patient_, &QLineEdit::returnPressed, this, [this] { submit(); });
    for (QLineEdit *edit : {image_, doctor_, regNo_}) connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
    QTimer::singleShot(0, image_, [edit = image_] { edit->setFocus(Qt::OtherFocusReason); });
  }

 private:
  QString t(const char *en, const char *bn) const { return bn_ ? QString::fromUtf8(bn) : QString::fromUtf8(en); }

  QLineEdit *field(QVBoxLayout *column, const char *key, const QString &label, const QString &hint) {
    column->addWidget(posLabel(this, label, true, true));
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    column->addWidget(edit);
    return edit;
  }

  bool complete() const {
    return !image_->text().trimmed().isEmpty() && !doctor_->text().trimmed().isEmpty() && !regNo_->text().trimmed().isEmpty();
  }

  void refresh() {
    attach_->setEnabled(complete() && !saving_);
    cancel_->setEnabled(!saving_);
    attach_->setText(saving_ ? t("Saving…", "সংরক্ষণ হচ্ছে…") : t("Attach", "সংযুক্ত করুন"));
  }

  void fail(const QString &message) {
    saving_ = false;
    error_->setText(message);
    error_->show();
    refresh();
  }

  void submit() {
    if (!complete() || saving_) return;
    saving_ = true;
    error_->hide();
    refresh();
    try {
      const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
      if (!workspace || workspace->slug.isEmpty()) {
        fail(t("No active workspace — sign in before attaching Rx.",
               "কোনো সক্রিয় ওয়ার্কস্পেস নেই — প্রেসক্রিপশন সংযুক্ত করার আগে সাইন ইন করুন।"));
        return;
      }
      const QString patient = patient_->text().trimmed();
      attachCounterPrescription(container_, workspace->slug, doctor_->text().trimmed(), regNo_->text().trimmed(),
                                image_->text().trimmed(), patient.isEmpty() ? std::nullopt : std::optional<QString>(patient));
    } catch (const std::exception &error) {
      fail(t("Failed to save prescription: ", "প্রেসক্রিপশন সংরক্ষণ করা যায়নি: ") + QString::fromUtf8(error.what()));
      return;
    }
    route_.close(true);
  }

  ProviderContainer &container_;
  ModalRoute<bool> &route_;
  bool bn_;
  bool saving_ = false;
  QLineEdit *image_;
  QLineEdit *doctor_;
  QLineEdit *regNo_;
  QLineEdit *patient_;
  QLabel *error_;
  QPushButton *cancel_;
  QPushButton *attach_;
};

}  // namespace rx_dialog_detail

QCoro::Task<bool> showRxAttachDialog(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new rx_dialog_detail::RxDialogView(container, route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  const std::optional<bool> attached = co_await showAppModalSheet<bool>(context, std::move(build), options);
  co_return attached.value_or(false);
}

}  // namespace tavro
