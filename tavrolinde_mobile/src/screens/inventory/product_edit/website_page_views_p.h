// The widgets behind website_page_views.h (WebsitePageDescriptionField, WebsitePageKeyPointsField,
// WebsitePageFaqField, WebsitePageRescueOffer, WebsitePageRescueUndo, WebsitePageStatusStrip), for this folder's
// files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class TonePanel;

// The catalogue's description (when not blank), the description field with its counter and the help text.
class WebsitePageDescriptionField final : public QWidget {
 public:
  WebsitePageDescriptionField(PageTextEdit *field, bool bengali, const std::optional<QString> &catalogueDescription,
                              QWidget *parent = nullptr);
  void setCatalogueDescription(const std::optional<QString> &catalogueDescription);
  QString counterText() const;

 private:
  void refreshCounter();

  PageTextEdit *field_;
  bool bengali_;
  TonePanel *catalogue_ = nullptr;
  QLabel *catalogueText_ = nullptr;
  QLabel *counter_ = nullptr;
  QLabel *help_ = nullptr;
};

// The key points field with its help text and the two limit notices, which follow every keystroke.
class WebsitePageKeyPointsField final : public QWidget {
 public:
  WebsitePageKeyPointsField(PageTextEdit *field, bool bengali, QWidget *parent = nullptr);

 private:
  void refreshNotices();

  PageTextEdit *field_;
  QWidget *tooMany_ = nullptr;
  QWidget *tooLong_ = nullptr;
};

// The question and answer pairs, each in its box with its remove button and, while only one half is filled,
// the pair notice; "Add a question" while there are none, "Add another" below 10.
class WebsitePageFaqField final : public QWidget {
 public:
  WebsitePageFaqField(bool bengali, std::function<void()> add, std::function<void(int)> remove, QWidget *parent = nullptr);
  // Places the pairs' fields in new boxes; call after every addition, removal or reseeding.
  void setPairs(const FaqCtlList &pairs);

 private:
  void refreshNotices();

  bool bengali_;
  std::function<void()> add_;
  std::function<void(int)> remove_;
  const FaqCtlList *pairs_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *content_ = nullptr;
  QList<QWidget *> halfNotices_;
};

// The offer to move description text out of the specification sheet.
class WebsitePageRescueOffer final : public QWidget {
 public:
  WebsitePageRescueOffer(const SpecRescueCandidate &candidate, bool bengali, std::function<void()> move,
                         std::function<void()> keep, QWidget *parent = nullptr);
};

// The card after a move, with its "Undo".
class WebsitePageRescueUndo final : public QWidget {
 public:
  WebsitePageRescueUndo(bool bengali, std::function<void()> undo, QWidget *parent = nullptr);
};

// The phase as a line of text with "View on your website", or, for a product kept off the storefront, why.
class WebsitePageStatusStrip final : public QWidget {
  Q_OBJECT

 public:
  WebsitePageStatusStrip(bool bengali, std::function<void()> openStorefront, QWidget *parent = nullptr);
  void setState(WebsitePagePhase phase, std::optional<StorefrontBlock> block);
  // The phase line, or the block's reason.
  QString text() const;

  static QString phaseText(WebsitePagePhase phase, bool bengali);
  static QString blockReason(StorefrontBlock block, bool bengali);

 private:
  bool bengali_;
  QWidget *line_ = nullptr;
  QLabel *phaseLabel_ = nullptr;
  QWidget *blockBox_ = nullptr;
  QLabel *reason_ = nullptr;
};

}  // namespace tavro
