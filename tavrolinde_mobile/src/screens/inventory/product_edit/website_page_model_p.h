// The widgets of a product's website page editors that only this folder's files (and the specification sheet
// editor beside it) build: the capped multi-line field, the editable question and answer, and the notice
// banner. The rules and the stored forms they edit are in website_page_model.h.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

// The page's multi-line field: plain text, between `minLines` and `maxLines` lines tall, with the cap above
// (none below 0). `loadText` sets a text without the cap (a stored description may be longer).
class PageTextEdit final : public QPlainTextEdit {
  Q_OBJECT

 public:
  PageTextEdit(int cap, int minLines, int maxLines, QWidget *parent = nullptr);
  void loadText(const QString &text);
  QString text() const { return toPlainText(); }
  int cap() const { return cap_; }

 private:
  void onContentsChange(int position, int removed, int added);

  int cap_;
  qsizetype lastLength_ = 0;
  bool cutting_ = false;
};

// The editable form of one question and answer: a one-line question field (200 units) and a multi-line
// answer field (1000 units). The fields belong to this object until a view places them; they are deleted
// with it either way. `onChanged` runs on every change of either text.
class FaqCtl final {
 public:
  explicit FaqCtl(const QString &q = QString(), const QString &a = QString());
  ~FaqCtl();
  FaqCtl(const FaqCtl &) = delete;
  FaqCtl &operator=(const FaqCtl &) = delete;

  QLineEdit *question() const { return question_; }
  PageTextEdit *answer() const { return answer_; }
  // The texts as typed.
  FaqEntry entry() const;

  std::function<void()> onChanged;

 private:
  QPointer<QLineEdit> question_;
  QPointer<PageTextEdit> answer_;
};

// The page editors' notice banner: a full-width rounded box in a background tone with its text (in the
// text tone, the regular text colour when none) and an optional control under the text.
class WebsitePageNotice final : public QWidget {
  Q_OBJECT

 public:
  WebsitePageNotice(ColorToken background, const QString &text, std::optional<ColorToken> textTone = std::nullopt,
                    QWidget *extra = nullptr, QWidget *parent = nullptr);
  // Warning background, strong warning text: blockers and limits.
  static WebsitePageNotice *warning(const QString &text, QWidget *parent = nullptr);
  // Subtle danger background, danger text: save errors and empty sections.
  static WebsitePageNotice *danger(const QString &text, QWidget *parent = nullptr);
  // Subtle information background, regular text.
  static WebsitePageNotice *info(const QString &text, QWidget *extra = nullptr, QWidget *parent = nullptr);

  QString text() const;
  void setText(const QString &text);

 private:
  QLabel *label_ = nullptr;
};

}  // namespace tavro
