// The widget classes of grn_detail_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen.h"

#include "tavrolinde_mobile/src/widgets/record_detail_page.h"

#include <QPointer>

#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace tavro {

class GrnAttachmentsSection;
class LazyRowFiller;
class ProviderContainer;
class Router;

class GrnDetailScreen final : public RecordDetailPage {
  Q_OBJECT

 public:
  GrnDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent = nullptr);

  const QString &receiptId() const { return id_; }
  // The line cards made so far: those that fill the view and a margin below it, more as it scrolls.
  int lineCardsMade() const;

 private:
  void showRecord() override;
  void languageChanged() override;
  QWidget *buildBody(const GoodsReceiptDetailDto &detail);
  QWidget *headerCard(const GoodsReceiptDetailDto &detail, QWidget *parent);
  QWidget *lineCard(const GoodsReceiptLineDto &line, bool finalized, bool landed, QWidget *parent);
  QWidget *makeLineCard(int index);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString id_;
  bool bengali_;
  std::optional<GoodsReceiptDetailDto> shown_;
  bool shownError_ = false;
  QScrollArea *scroll_ = nullptr;
  QPointer<GrnAttachmentsSection> attachments_;
  QPointer<GrnAttachmentsSection> keptAttachments_;
  QWidget *linesBox_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  QPointer<LazyRowFiller> filler_;
  bool linesLanded_ = false;  // the cards show each line's landed cost
};

}  // namespace tavro
