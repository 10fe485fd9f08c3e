// Where one IMEI check order stands, on the checker screen: waiting for the payment, paid and being checked,
// payment failed or expired, check failed with its reason, or complete with the provider's report laid out
// as an indented tree of labelled values. Texts with the provider's light markup are drawn as lines of
// coloured runs of plain text: no tag of theirs is ever interpreted beyond line breaks and font colours.
#pragma once

#include "tavrolinde_mobile/src/net/imei_checker_client.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"

#include <QFont>
#include <QHash>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QPainter;

namespace tavro {

class ImeiCheckResultCard final : public QWidget {
  Q_OBJECT

 public:
  ImeiCheckResultCard(const ImeiCheckOrderDetail &order, bool bengali, QWidget *parent = nullptr);
};

// The report's entries one below the other: a name beside its value (4 : 5 of the width, 8 apart), or a
// heading over the entries nested under it, each level 12 further in. The texts are children of the one tree,
// placed by it rather than by a layout per row: a report of a few hundred entries asked a box layout per row
// for its height at every width tried, each question measuring its texts again.
class ImeiResultTree final : public QWidget {
  Q_OBJECT

 public:
  ImeiResultTree(const std::optional<Json> &value, int depth, QWidget *parent = nullptr);
  static constexpr int kIndentPerLevel = 12;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  // One line of the report: a name and its value, a heading (no value) or a value alone (no name).
  struct Entry {
    QWidget *name = nullptr;
    QWidget *value = nullptr;
    int indent = 0;
    int gapAfter = 0;
    // The texts' widths on one line once measured (-1 before).
    mutable int nameOneLine = -1;
    mutable int valueOneLine = -1;
  };
  // A text's height at `width`; a text of Latin letters that fits on one line takes the line height of its
  // font, measured once, instead of being wrapped again at every width asked.
  int heightAt(QWidget *text, int width, int &oneLine) const;
  void add(const std::optional<Json> &value, int depth);
  // The entries' height at `width`, placing them there when `apply`.
  int place(int width, bool apply) const;
  void changed();
  void forgetSizes() const;

  QList<Entry> entries_;
  static constexpr int kWidths = 4;
  mutable std::array<std::pair<int, int>, kWidths> heights_{};  // (width, height); width 0 is empty
  mutable int next_ = 0;
  mutable int minimumWidth_ = -1;
  mutable QHash<QString, int> lineHeights_;  // by font key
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

  // The height at the last width asked (the lines and the font never change).
  mutable std::pair<int, int> height_{0, 0};

  QList<imei_checker_detail::ProviderLine> lines_;
  QFont font_;
  ColorToken base_;
  Qt::Alignment alignment_;
};

}  // namespace tavro
