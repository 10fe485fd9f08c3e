// The widgets behind support_ticket_new_screen.h (SupportTicketNewScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/support_ticket_new_screen.h"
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
