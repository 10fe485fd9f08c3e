// A new support ticket ("/home/support/new"): subject, category and message. Once the server has made
// it, the ticket's thread takes this page's place, so going back from it returns to the page that opened
// the form.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;
class Router;

// Keeps a plain-text field to `maxLength` UTF-16 code units (no half surrogate pair), with a "n/max" counter.
void limitPlainText(QPlainTextEdit *field, int maxLength, QLabel *counter);

class SupportTicketNewScreen final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSubjectMax = 200;
  static constexpr int kMessageMax = 8000;

  SupportTicketNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool isValid() const;
  bool submitting() const { return submitting_; }
  QCoro::Task<void> submit();

 private:
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  QLineEdit *subject_ = nullptr;
  QLabel *subjectCounter_ = nullptr;
  QComboBox *category_ = nullptr;
  QPlainTextEdit *message_ = nullptr;
  QLabel *messageCounter_ = nullptr;
  QPushButton *save_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  bool submitting_ = false;
};

}  // namespace tavro
