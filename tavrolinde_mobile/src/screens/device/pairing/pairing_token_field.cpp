/*
 * Takes a pairing token typed by hand and shows under the field how far its format has come. A
 * user's edit is put in upper case first; any change of the text, whether typed, cleared or set by
 * code, then leads to refresh and to the owner's callback. retell sets the words of the current
 * language and ends in refresh, which works out the clear button and the status line from the
 * text, the language and the enabled flag. Both can therefore run again at any time without
 * touching the token.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

PairingTokenField::PairingTokenField(bool bengali, std::function<void()> onChanged, std::function<void()> onSubmitted,
                                     QWidget *parent)
    : QWidget(parent), bengali_(bengali), onChanged_(std::move(onChanged)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  caption_ = new QLabel(this);
  caption_->setFont(kitFont(kitTextTheme().labelMedium));
  bindTextColor(caption_, ColorToken::fgMuted);
  column->addWidget(caption_);
  auto *row = new QHBoxLayout;
  row->setSpacing(4);
  input_ = new QLineEdit(this);
  input_->setObjectName(QStringLiteral("pair-token-field"));
  input_->setPlaceholderText(QStringLiteral("PAIR-XXXX-XXXX-XXXX-XXXX"));
  // These hints only guide an on-screen keyboard; the textEdited handler below is what puts the
  // text in upper case.
  input_->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  QFont font = kitFont(kitTextTheme().bodyLarge, QFont::Medium);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  input_->setFont(font);
  row->addWidget(input_, 1);
  clear_ = new QToolButton(this);
  clear_->setObjectName(QStringLiteral("pair-token-clear"));
  clear_->setProperty("variant", QStringLiteral("icon"));
  clear_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  row->addWidget(clear_);
  column->addLayout(row);

  auto *statusRow = new QHBoxLayout;
  statusRow->setSpacing(6);
  statusIcon_ = new QLabel(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("pair-token-status"));
  status_->setWordWrap(true);
  status_->setFont(kitFont(kitTextTheme().bodySmall));
  statusRow->addWidget(statusIcon_, 0, Qt::AlignTop);
  statusRow->addWidget(status_, 1);
  column->addLayout(statusRow);

  // Every edit stands in upper case, with the cursor and the selection where they were.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString &text) {
    const QString upper = text.toUpper();
    // setText() drops the selection, sends the cursor to the end and clears the undo history, so
    // it runs only when a letter really changes. It does not raise textEdited, so this handler is
    // not entered again.
    if (upper != text) {
      // Read before setText() loses them. A "b" typed in the middle of "PAIR" gives "PAbIR" with
      // the cursor at 3; setText() moves it to 5, and it is put back to 3.
      const int cursor = input_->cursorPosition();
      const int selectionStart = input_->selectionStart();
      const int selectionLength = input_->selectionLength();
      input_->setText(upper);
      if (selectionStart >= 0 && selectionLength > 0) {
        // Keep the cursor at the same end of the selection it was at.
        if (cursor == selectionStart) {
          // A negative length leaves the cursor at the left end: for characters 2 to 5 with the
          // cursor at 2, setSelection(5, -3) selects the same three and ends at 2.
          input_->setSelection(selectionStart + selectionLength, -selectionLength);
        } else {
          input_->setSelection(selectionStart, selectionLength);
        }
      } else {
        input_->setCursorPosition(cursor);
      }
    }
  });
  // The upper-casing above raises this signal too, so one key press can reach the owner more than
  // once. refresh reads the field itself and not the signal's argument.
  connect(input_, &QLineEdit::textChanged, this, [this] {
    refresh();
    if (onChanged_) onChanged_();
  });
  // Return is passed on whatever the format status is, so an empty or unfinished token reaches
  // onSubmitted as well.
  connect(input_, &QLineEdit::returnPressed, this, [onSubmitted] {
    if (onSubmitted) onSubmitted();
  });
  connect(clear_, &QToolButton::clicked, this, [this] { input_->clear(); });
  // All labels must exist by now, as retell and refresh write to them. No text has changed, so the
  // owner's callback is not called during construction.
  retell();
  // A language switched while typing: the texts turn; the token, the cursor and the focus stay as they were.
  watchLocale(this, [this] {
    bengali_ = isBengaliContext(this);
    retell();
  });
}

void PairingTokenField::retell() {
  caption_->setText(trEnBn(bengali_, QStringLiteral("Pairing token"), QStringLiteral("পেয়ারিং টোকেন")));
  // The caption is a separate label, so its words are repeated as the field's accessible name.
  input_->setAccessibleName(caption_->text());
  clear_->setToolTip(trEnBn(bengali_, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
  clear_->setAccessibleName(clear_->toolTip());
  refresh();
}

QString PairingTokenField::text() const { return input_->text(); }

// textEdited stays silent for text set by code, so the upper-casing is done here. A text that
// differs from the present one still raises textChanged and so calls the owner back.
void PairingTokenField::setText(const QString &text) { input_->setText(text.toUpper()); }

void PairingTokenField::setFieldEnabled(bool enabled) {
  enabled_ = enabled;
  input_->setEnabled(enabled);
  refresh();
}

void PairingTokenField::refresh() {
  // A disabled field offers no clearing, even when it holds a token.
  clear_->setVisible(enabled_ && !input_->text().isEmpty());
  const TokenFormatStatus current = status();
  const bool valid = current == TokenFormatStatus::valid;
  // Empty and incomplete share the muted tone and the info icon; only a valid form turns both.
  const ColorToken tone = valid ? ColorToken::success : ColorToken::fgMuted;
  statusIcon_->setPixmap(themedPixmap(valid ? QStringLiteral("check-circle-fill") : QStringLiteral("info-circle"), tone, 14, this));
  bindTextColor(status_, tone);
  switch (current) {
    case TokenFormatStatus::empty:
      status_->setText(trEnBn(bengali_, QStringLiteral("Enter the short-lived token from Admin → Devices."),
                              QStringLiteral("অ্যাডমিন → ডিভাইস থেকে তৈরি স্বল্পমেয়াদি টোকেনটি লিখুন।")));
      break;
    case TokenFormatStatus::incomplete:
      status_->setText(trEnBn(bengali_, QStringLiteral("Keep typing — PAIR-XXXX-XXXX-XXXX-XXXX."),
                              QStringLiteral("টাইপ করতে থাকুন — PAIR-XXXX-XXXX-XXXX-XXXX।")));
      break;
    case TokenFormatStatus::valid:
      status_->setText(trEnBn(bengali_, QStringLiteral("Token format looks right — pair to verify."),
                              QStringLiteral("টোকেনের ফরম্যাট ঠিক আছে — যাচাই করতে পেয়ার করুন।")));
      break;
  }
}

}  // namespace tavro
