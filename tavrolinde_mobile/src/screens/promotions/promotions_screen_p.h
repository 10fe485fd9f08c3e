// The widget classes of promotions_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/promotions/promotions_screen.h"
#include "tavrolinde_mobile/src/state/promotions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QKeyEvent;
class QVBoxLayout;

namespace tavro {

class LazyRowFiller;
class FilterChip;
class ProviderContainer;
class ProviderWatch;

// A card's text action (Pause, Resume, Edit, End), painted as the theme paints a text button held to the
// card's action height: the accent-coloured words with twelve pixels either side, a tinted patch on hover
// and the ring on focus. A card carries up to three of them, and a themed push button asked the style sheet
// for its rules several times over as each was made and shown.
class PromotionCardAction final : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int kHeight = 32;
  PromotionCardAction(const QString &label, QWidget *parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  mutable QSize hint_;
};

class PromotionsScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit PromotionsScreen(ProviderContainer &container, QWidget *parent = nullptr);

  const std::optional<QString> &statusFilter() const { return status_; }
  void setStatusFilter(const std::optional<QString> &status);
  QCoro::Task<void> refresh();
  QCoro::Task<void> openForm(std::optional<PromotionAdmin> editing);
  QCoro::Task<void> setStatus(PromotionAdmin promotion, QString status);
  QCoro::Task<void> confirmEnd(PromotionAdmin promotion);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void followList();
  void showList(const AsyncValue<QList<PromotionAdmin>> &value);
  QWidget *cardFor(const PromotionAdmin &promotion, QWidget *parent);
  QString branchLabel(const std::optional<QString> &branchId) const;
  void bump();

  ProviderContainer &container_;
  bool bengali_ = false;
  BusinessVertical vertical_ = BusinessVertical::virarozi;
  std::optional<QString> status_;
  QHash<QString, QString> branchNames_;
  QList<PromotionAdmin> shown_;
  struct {
    QPixmap percent;
    QPixmap shop;
  } glyphs_;
  LazyRowFiller *cards_ = nullptr;
  ProviderWatch *listWatch_ = nullptr;
  QList<FilterChip *> chips_;
  QWidget *list_ = nullptr;
  QVBoxLayout *listLayout_ = nullptr;
};

}  // namespace tavro
