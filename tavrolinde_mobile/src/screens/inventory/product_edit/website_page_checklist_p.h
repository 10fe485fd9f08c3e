// The widgets behind website_page_checklist.h (WebsitePageProgress, WebsitePageRowStatus,
// WebsitePageChecklistRow), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_specs.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace tavro {

class TokenPill;

// The progress line over a thin bar (done ÷ total in the success colour).
class WebsitePageProgress final : public QWidget {
  Q_OBJECT

 public:
  explicit WebsitePageProgress(QWidget *parent = nullptr);
  void setProgress(const ChecklistProgress &progress, bool bengali);
  QString text() const;
  double fraction() const { return fraction_; }

 private:
  class Bar;
  QLabel *label_ = nullptr;
  Bar *bar_ = nullptr;
  double fraction_ = 0;
};

// The status beside a row's label: a pill and, by source, the button that opens the row.
class WebsitePageRowStatus final : public QWidget {
 public:
  WebsitePageRowStatus(const ChecklistRowState &row, bool bengali, std::function<void()> open, QWidget *parent = nullptr);
};

// One bordered row: the tappable head (chevron, label, status, hint) and, while open, the body given.
class WebsitePageChecklistRow final : public QWidget {
 public:
  WebsitePageChecklistRow(ChecklistRowId id, std::function<void()> toggle, std::function<void()> open,
                          QWidget *parent = nullptr);
  // Shows the state; a changed state rebuilds the status, the same one keeps it.
  void setState(const ChecklistRowState &row, bool open, bool bengali);
  // The body, shown below the head while the row is open; the row takes it as its own.
  void setBody(QWidget *body);
  QWidget *body() const { return body_; }
  bool isOpen() const { return open_; }
  const ChecklistRowState &state() const { return state_; }

 private:
  class Head;
  ChecklistRowId id_;
  std::function<void()> toggle_;
  std::function<void()> open_action_;
  ChecklistRowState state_;
  bool hasState_ = false;
  bool open_ = false;
  bool bengali_ = false;
  Head *head_ = nullptr;
  QLabel *chevron_ = nullptr;
  QLabel *label_ = nullptr;
  QHBoxLayout *statusSlot_ = nullptr;
  QWidget *status_ = nullptr;
  QLabel *hint_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
