// Where one IMEI check order stands, on the checker screen: waiting for the payment, paid and being checked,
// payment failed or expired, check failed with its reason, or complete with the provider's report laid out
// as an indented tree of labelled values. Texts with the provider's light markup are drawn as lines of
// coloured runs of plain text: no tag of theirs is ever interpreted beyond line breaks and font colours.
#pragma once

#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"

#include <QFont>
#include <QWidget>

#include <optional>

class QPainter;

namespace tavro {

class ImeiCheckResultCard final : public QWidget {
  Q_OBJECT

 public:
  ImeiCheckResultCard(const ImeiCheckOrderDetail &order, bool bengali, QWidget *parent = nullptr);
};

class ImeiResultTree final : public QWidget {
  Q_OBJECT

 public:
  ImeiResultTree(const std::optional<Json> &value, int depth, QWidget *parent = nullptr);
  static constexpr int kIndentPerLevel = 12;
};

// The provider's lines of one text: each line wraps at the widget's width; runs keep their colours.
class ProviderLinesView final : public QWidget {
  Q_OBJECT

 public:
  ProviderLinesView(QList<imei_checker_detail::ProviderLine> lines, QFont font, ColorToken base, QWidget *parent = nullptr,
                    Qt::Alignment alignment = Qt::AlignLeft);
  const QList<imei_checker_detail::ProviderLine> &lines() const { return lines_; }
  // The lines' text with "\n" between them (for tests and accessibility).
  QString plainText() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  int layoutHeight(int width, QPainter *painter) const;

  QList<imei_checker_detail::ProviderLine> lines_;
  QFont font_;
  ColorToken base_;
  Qt::Alignment alignment_;
};

}  // namespace tavro
