// The budget of a list that fills a page at a time (the buyback history, the sellers registry): the list
// filled as a person fills it, scrolled to its end again and again and each end asking for the next page,
// so that every row held has been made; the page after those held asked for and its answer held at the
// server; then timed from the answer's release to the page's rows made, laid out and painted.
#pragma once

#include "tests/support/loopback_http_server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::bench {

struct PagedListUnderTest {
  QScrollArea *list = nullptr;
  std::function<int()> held;            // rows the list holds
  std::function<int()> made;            // rows made into widgets
  std::function<bool()> nextPageAsked;  // the held page has been asked for
};

// One turn of the event loop and the layouts it left pending.
inline void pagedListTurn() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Fills the list to `held` rows, all made, the view at their end and the next page asked for; whether it did.
inline bool fillPagedList(const PagedListUnderTest &under, int held) {
  QScrollBar *bar = under.list->verticalScrollBar();
  QElapsedTimer guard;
  guard.start();
  while (!(under.held() == held && under.made() == held && under.nextPageAsked())) {
    if (guard.elapsed() > 120000 || under.held() > held) return false;
    bar->setValue(bar->maximum());
    pagedListTurn();
  }
  for (int i = 0; i < 5; ++i) pagedListTurn();
  under.list->viewport()->repaint();
  return true;
}

// The time in milliseconds from `gate`'s release to the `page` rows after the `held` ones shown, or none when
// they did not show.
inline std::optional<double> timeNextPage(const PagedListUnderTest &under, int held, int page, test::LoopbackHttpGate &gate) {
  QElapsedTimer timer;
  timer.start();
  gate.release();
  while (!(under.held() == held + page && under.made() > held)) {
    if (timer.elapsed() > 10000) return std::nullopt;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  under.list->viewport()->repaint();
  return double(timer.nsecsElapsed()) / 1e6;
}

// One run of such a bench over a list just shown, the timer paused: the list filled to `held` rows, the next
// `page` timed and its time added to `samples`, the timer paused again. False when the run failed, its error
// set, and then the caller leaves its loop at once without touching the timer.
inline bool sampleNextPage(benchmark::State &state, const PagedListUnderTest &under, int held, int page,
                           test::LoopbackHttpGate &gate, std::vector<double> &samples) {
  if (!fillPagedList(under, held)) {
    state.SkipWithError(("the first " + QLocale(QLocale::English).toString(held).toStdString() + " rows did not show").c_str());
    return false;
  }
  state.ResumeTiming();
  const std::optional<double> shown = timeNextPage(under, held, page, gate);
  state.PauseTiming();
  if (!shown) {
    state.SkipWithError("the page was not appended");
    return false;
  }
  samples.push_back(*shown);
  return true;
}

}  // namespace tavro::bench
