/*
 * Builds a modal form that collects a prescription picture, a doctor, a registration number and an
 * optional patient name, then stores them through attachCounterPrescription. Pictures from the
 * file picker and from the phone panel both arrive in take(), which keeps the accepted one in
 * image_. Edits and accepted pictures lead to refresh(), which sets the buttons from complete()
 * and saving_. submit() reads the active workspace, saves, and closes the route with true; a
 * failure keeps the form open with its message. showRxAttachDialog wraps this in a sheet and turns
 * its outcome into a plain bool.
 */
#include "tavrolinde_mobile/src/widgets/pos_rx_attach_dialog.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/counter_rx_attach.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <variant>

namespace tavro {

namespace rx_dialog_detail {

// Holds the form's state and its widgets, which are children of this view and go with it. The
// route is only borrowed: the view answers through it with true after a save and false on Cancel.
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
    // The three mandatory items are the ones complete() checks: picture, doctor and registration
    // number. The patient name is not among them.
    QLabel *law = posLabel(this,
                           t("NCD Act 2018 + Drug Control Ordinance — Rx-required dispenses must carry the prescribing "
                             "doctor on the audit record. All three fields are mandatory.",
                             "এনসিডি আইন ২০১৮ + ঔষধ নিয়ন্ত্রণ অধ্যাদেশ — প্রেসক্রিপশন-আবশ্যক ওষুধ বিক্রিতে অডিট রেকর্ডে "
                             "প্রেসক্রাইবিং ডাক্তারের নাম থাকতে হবে। তিনটি ঘরই বাধ্যতামূলক।"),
                           true, true);
    law->setWordWrap(true);
    column->addWidget(law);
    // This runs before doctor_, regNo_, cancel_ and attach_ are set. take() ends in refresh(),
    // which reads them, so no picture may be delivered until the constructor has finished.
    buildImageField(column);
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
    // In a QDialog an auto-default button can be triggered by Enter from a line edit. With it off
    // on the three buttons, Enter is left to the returnPressed connections below.
    attach_->setAutoDefault(false);
    actions->addWidget(attach_);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, [this] { route_.close(false); });
    connect(attach_, &QPushButton::clicked, this, [this] { submit(); });
    // Enter walks the form: doctor to registration number, then to patient, then submit().
    connect(doctor_, &QLineEdit::returnPressed, regNo_, [this] { regNo_->setFocus(); });
    connect(regNo_, &QLineEdit::returnPressed, patient_, [this] { patient_->setFocus(); });
    connect(patient_, &QLineEdit::returnPressed, this, [this] { submit(); });
    // The patient field is left out because its text has no effect on whether Attach is enabled.
    for (QLineEdit *edit : {doctor_, regNo_}) connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
    // Zero delay puts the focus call off until control is back in the event loop, after the
    // constructor. With pick_ as context object, the call is dropped if the button is destroyed
    // first.
    QTimer::singleShot(0, pick_, [button = pick_] { button->setFocus(Qt::OtherFocusReason); });
  }

 private:
  // The picture: a file picked through the system's dialog or a photo from the phone used as the camera,
  // each checked before it is taken; what it replaces stays when a new one is refused.
  void buildImageField(QVBoxLayout *column) {
    column->addWidget(posLabel(this, t("Prescription image *", "প্রেসক্রিপশনের ছবি *"), true, true));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("pos-rx-image-preview"));
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setPixmap(themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this).pixmap(28, 28));
    row->addWidget(preview_);
    imageName_ = posLabel(this, t("No picture chosen yet", "এখনো কোনো ছবি বাছা হয়নি"), true, false);
    imageName_->setObjectName(QStringLiteral("pos-rx-image-name"));
    // The label shows a file's name, and QLabel would otherwise detect markup in it and render it
    // as rich text.
    imageName_->setTextFormat(Qt::PlainText);
    imageName_->setWordWrap(true);
    row->addWidget(imageName_, 1);
    pick_ = new QPushButton(themedIcon(QStringLiteral("folder2-open"), ColorToken::accent, this),
                            t("Choose picture…", "ছবি বেছে নিন…"), this);
    pick_->setObjectName(QStringLiteral("pos-rx-image-pick"));
    pick_->setProperty("variant", QStringLiteral("outlined"));
    pick_->setAutoDefault(false);
    row->addWidget(pick_);
    column->addLayout(row);
    // Beside the picker, so that a refusal shows where the cashier looks, however far the dialog scrolls.
    imageError_ = posLabel(this, QString(), false, true);
    imageError_->setObjectName(QStringLiteral("pos-rx-image-error"));
    imageError_->setWordWrap(true);
    setTextTone(imageError_, ColorToken::danger);
    imageError_->hide();
    column->addWidget(imageError_);
    QLabel *help = posLabel(this,
                            t("A photo or scan of the prescription: JPEG, PNG or WebP, up to 8 MB. Or take it with a "
                              "phone below.",
                              "প্রেসক্রিপশনের ছবি বা স্ক্যান: JPEG, PNG বা WebP, ৮ এমবি পর্যন্ত। অথবা নিচে ফোন দিয়ে তুলুন।"),
                            true, true);
    help->setWordWrap(true);
    column->addWidget(help);
    connect(pick_, &QPushButton::clicked, this, [this] { pickFile(); });
    // The capture callback can be called later by the panel, so it holds a QPointer, which turns
    // null when the view is destroyed, instead of a bare this.
    const QPointer<RxDialogView> self(this);
    ReceiptPhoneHandoffPanel::Config handoff;
    handoff.draftId = newReceiptHandoffDraftId(*container_.read(clockProvider));
    handoff.idleHint = t("Scan the code with a phone and photograph the prescription; the picture comes here.",
                         "ফোন দিয়ে কোডটি স্ক্যান করে প্রেসক্রিপশনের ছবি তুলুন; ছবিটি এখানে চলে আসবে।");
    handoff.photoShowsAbove = true;
    handoff.onCapture = [self](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
      // The staging area names its photos after receipts; the prescription's log says where this one came from.
      const QString name = QStringLiteral("phone-photo.") + QFileInfo(capture.fileName).suffix();
      // A vanished view yields false before the picture is checked. Otherwise the panel gets
      // take()'s answer, so a refused photo is reported as not taken.
      co_return self && self->take(checkPrescriptionImage(capture.bytes, name));
    };
    column->addWidget(new ReceiptPhoneHandoffPanel(container_, std::move(handoff), this));
  }

  void pickFile() {
    if (saving_) return;
    if (const std::optional<RxImageCheck> picked = pickPrescriptionImageFile(container_)) take(*picked);
  }

  // True when the picture was taken.
  bool take(const RxImageCheck &checked) {
    if (const auto *refusal = std::get_if<RxImageRefusal>(&checked)) {
      imageError_->setText(bn_ ? refusal->bn : refusal->en);
      imageError_->show();
      return false;
    }
    image_ = std::get<CapturedPhoto>(checked);
    imageError_->hide();
    imageName_->setText(image_->filename);
    setTextTone(imageName_, ColorToken::fg);
    // The preview is scaled to fit the square with its proportions kept: 1200 x 1600 becomes 42 x
    // 56. Bytes Qt cannot decode give a null image and so an empty preview; image_ is set either
    // way.
    const QImage picture = QImage::fromData(image_->bytes);
    preview_->setPixmap(QPixmap::fromImage(picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
    refresh();
    return true;
  }

  QString t(const char *en, const char *bn) const { return bn_ ? QString::fromUtf8(bn) : QString::fromUtf8(en); }

  // Adds a caption and a line edit to the column. The caption is not tied to the edit as a buddy,
  // so its text is also set as the accessible name for screen readers.
  QLineEdit *field(QVBoxLayout *column, const char *key, const QString &label, const QString &hint) {
    column->addWidget(posLabel(this, label, true, true));
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    column->addWidget(edit);
    return edit;
  }

  // Text is trimmed before the test, so a doctor name of three spaces counts as empty.
  bool complete() const {
    return image_.has_value() && !doctor_->text().trimmed().isEmpty() && !regNo_->text().trimmed().isEmpty();
  }

  // The buttons' state is derived here alone, so call it after each change to saving_, image_ or a
  // required field.
  void refresh() {
    attach_->setEnabled(complete() && !saving_);
    cancel_->setEnabled(!saving_);
    pick_->setEnabled(!saving_);
    attach_->setText(saving_ ? t("Saving…", "সংরক্ষণ হচ্ছে…") : t("Attach", "সংযুক্ত করুন"));
  }

  // saving_ must be cleared before refresh(), or the buttons would stay disabled and the cashier
  // could neither retry nor cancel.
  void fail(const QString &message) {
    saving_ = false;
    error_->setText(message);
    error_->show();
    refresh();
  }

  void submit() {
    // Enter in the patient field gets here even while Attach is disabled, so the conditions are
    // tested again. Passing them also guarantees that image_ holds a value when it is dereferenced
    // below.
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
      // A blank patient name is passed as nullopt, not as an empty string. Failure is signalled by
      // an exception, which the handler below shows in the form with the entries left in place.
      attachCounterPrescription(container_, workspace->slug, doctor_->text().trimmed(), regNo_->text().trimmed(),
                                *image_, patient.isEmpty() ? std::nullopt : std::optional<QString>(patient));
    } catch (const std::exception &error) {
      fail(t("Failed to save prescription: ", "প্রেসক্রিপশন সংরক্ষণ করা যায়নি: ") + QString::fromUtf8(error.what()));
      return;
    }
    // Reached only when the save did not throw. saving_ stays true, so a further submit() does
    // nothing while the sheet closes.
    route_.close(true);
  }

  // Both references must outlive the view, since its button handlers use them.
  ProviderContainer &container_;
  ModalRoute<bool> &route_;
  // Read once at construction, so a language change does not retranslate an open form.
  bool bn_;
  static constexpr int kPreviewSide = 56;

  bool saving_ = false;
  // Empty until a first picture is accepted; later ones replace it.
  std::optional<CapturedPhoto> image_;
  QLabel *preview_ = nullptr;
  QLabel *imageName_ = nullptr;
  QLabel *imageError_ = nullptr;
  QPushButton *pick_ = nullptr;
  QLineEdit *doctor_;
  QLineEdit *regNo_;
  QLineEdit *patient_;
  QLabel *error_;
  QPushButton *cancel_;
  QPushButton *attach_;
};

}  // namespace rx_dialog_detail

// The builder keeps a reference to the container, so the container must live until the returned
// task completes.
QCoro::Task<bool> showRxAttachDialog(QWidget *context, ProviderContainer &container) {
  ModalContentBuilder<bool> build = [&container](ModalRoute<bool> &route) -> QWidget * {
    return new rx_dialog_detail::RxDialogView(container, route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  // The picture's row, the phone's code and a message can outgrow a short window.
  options.scrollableContent = true;
  const std::optional<bool> attached = co_await showAppModalSheet<bool>(context, std::move(build), options);
  // No value means the sheet ended without an answer from the view; it counts as false, the same
  // as Cancel.
  co_return attached.value_or(false);
}

}  // namespace tavro
