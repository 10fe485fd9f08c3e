/*
 * Creates nodes on demand, rebuilds them when something they read has changed, tells listeners
 * afterwards and drops auto-dispose nodes that nothing observes. Marks are pushed outwards along
 * `dependents_` by changed() and invalidate(), and values are pulled back through `dependencies_`
 * by ensureFresh(), so the two lists have to mirror each other. Refreshes and notifications are
 * queued until the outermost Batch closes and flush() runs. Disposal waits longer, for a
 * zero-delay timer, so that no node is dropped in the middle of a build or a flush. Once
 * shutdown() has begun, lookups throw and the queues are no longer worked off.
 */
#include "tavrolinde_shared/src/state/provider_graph.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/state/provider_observer.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro::state_detail {

namespace graph_detail {

// The error a failed provider stores: the root cause, not a wrapper around another provider's failure.
std::exception_ptr rootCauseOf(std::exception_ptr error) {
  // Rethrowing is how the type behind an exception_ptr is found. One level of unwrapping is enough
  // because stored failures are already roots: A stores E, B reads A and gets a wrapper around E,
  // B stores E, and C reading B again gets a wrapper around E.
  try {
    std::rethrow_exception(error);
  } catch (const ProviderException &wrapped) {
    return wrapped.original() ? wrapped.original() : error;
  } catch (...) {
    return error;
  }
}

// Does nothing when the node is not listed. Callers rely on that: two filtered edges to one
// dependency share a single entry, and the loop over the edges comes here twice.
void eraseDependent(std::vector<NodeBase *> &dependents, const NodeBase *node) {
  dependents.erase(std::remove(dependents.begin(), dependents.end(), node), dependents.end());
}

}  // namespace graph_detail

// --- keys ---

bool ProviderKey::operator==(const ProviderKey &other) const {
  if (origin != other.origin) return false;
  // A key with an argument never equals one without, even for the same origin; two without are
  // equal. equals() is reached only when both arguments exist.
  if (!argument || !other.argument) return !argument && !other.argument;
  return argument->equals(*other.argument);
}

std::size_t ProviderKeyHash::operator()(const ProviderKey &key) const {
  // Has to agree with operator==: equal keys have the same origin and equal arguments, hence the
  // same hash. Mixing in the argument spreads the members of one family, which share their origin.
  const std::size_t base = std::hash<const void *>{}(key.origin);
  return key.argument ? base ^ (key.argument->hash() + 0x9e3779b97f4a7c15ULL + (base << 6) + (base >> 2)) : base;
}

// --- nodes ---

NodeBase::NodeBase(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime)
    : graph_(graph), key_(std::move(key)), name_(std::move(name)), autoDispose_(lifetime == Lifetime::autoDispose) {}

NodeBase::~NodeBase() = default;

// --- graph ---

ProviderGraph::Batch::Batch(ProviderGraph &graph) : graph_(graph) { ++graph_.batchDepth_; }

// Only the step from 1 to 0 flushes. A batch opened by a listener during a flush also gets there,
// and flush() then returns at once, leaving the work to the loop already running. An exception
// leaving a destructor ends the program, which is why flush() catches what refreshes and listeners
// throw.
ProviderGraph::Batch::~Batch() {
  if (--graph_.batchDepth_ == 0) graph_.flush();
}

ProviderGraph::ProviderGraph(ProviderContainer *owner, std::vector<Override> overrides,
                             std::vector<ProviderObserver *> observers)
    : owner_(owner), life_(std::make_shared<GraphLife>(GraphLife{this, owner})), observers_(std::move(observers)) {
  for (auto &item : overrides) {
    // Copied before the move below, since key() refers into the item. When two overrides share a
    // key, the later one wins.
    const ProviderKey key = item.key();
    overrides_.insert_or_assign(key, std::move(item));
  }
}

ProviderGraph::~ProviderGraph() { shutdown(); }

// Dispose callbacks run during shutdown can still call into the container; this gives them an
// error instead of a new node in a map that is being emptied.
void ProviderGraph::checkUsable() const {
  if (shutDown_) throw StateError("ProviderContainer used while it is being destroyed");
}

NodeBase &ProviderGraph::node(const ProviderBase &provider) {
  checkUsable();
  const ProviderKey &key = provider.key();
  if (const auto found = nodes_.find(key); found != nodes_.end()) return *found->second;
  // Overrides are consulted only when the node is made; from then on the map answers. The new node
  // starts out dirty, so its first ensureFresh() builds it.
  const auto replacement = overrides_.find(key);
  std::unique_ptr<NodeBase> made =
      replacement != overrides_.end() ? replacement->second.makeNode(*this) : provider.createNode(*this);
  NodeBase &created = *made;
  nodes_.emplace(key, std::move(made));
  return created;
}

NodeBase *ProviderGraph::find(const ProviderKey &key) const {
  const auto found = nodes_.find(key);
  return found == nodes_.end() ? nullptr : found->second.get();
}

// With main, a and b on the stack and a asked for again, the text ends in "a -> b -> a"; main is
// left out because it only leads to the cycle.
QString ProviderGraph::cycleText(const NodeBase &node) const {
  QStringList names;
  const auto start = std::find(evaluationStack_.begin(), evaluationStack_.end(), &node);
  for (auto it = start; it != evaluationStack_.end(); ++it) names << (*it)->name();
  names << node.name();
  return QStringLiteral("circular dependency: %1").arg(names.join(QStringLiteral(" -> ")));
}

// The filter is asked only when the version has moved. With version 4 seen and 5 now, an edge
// without a filter has changed, while a select whose projection stayed equal has not.
bool ProviderGraph::edgeChanged(const Dependency &edge) {
  if (edge.node->version_ == edge.seenVersion) return false;
  return !edge.filter || edge.filter->changed(*edge.node);
}

void ProviderGraph::ensureFresh(NodeBase &node) {
  // Has to come before the status test: evaluate() marks a node clean before building it, so a
  // node that reads itself would otherwise pass as up to date without a finished value.
  if (node.evaluating_) throw CircularDependencyError(cycleText(node));
  if (node.status_ == NodeStatus::clean) return;
  if (node.status_ == NodeStatus::check) {
    bool changed = false;
    // By index: the list belongs to this node, which is not being built, but stay safe if it grows.
    for (std::size_t i = 0; i < node.dependencies_.size() && !changed; ++i) {
      // Dependencies are checked in the order they were read, stopping at the first change, since
      // the rebuild may no longer read the later ones. If A changed and B, rebuilt from it, gives
      // an equal value, B's version stays and C, which watches B, becomes clean without a build.
      ensureFresh(*node.dependencies_[i].node);
      changed = edgeChanged(node.dependencies_[i]);
    }
    // Refreshing a dependency can mark this very node dirty through markDependents(); it is then
    // rebuilt even though no edge reported a change.
    if (!changed && node.status_ == NodeStatus::check) {
      node.status_ = NodeStatus::clean;
      return;
    }
  }
  evaluate(node);
}

void ProviderGraph::evaluate(NodeBase &node) {
  if (node.ref_) tearDown(node);
  // The build records its edges anew. The old dependencies keep this node among their dependents
  // until the loop at the end, so they do not look unobserved meanwhile.
  std::vector<Dependency> previous = std::exchange(node.dependencies_, {});
  // Clean before the build: a change made during the build (a set from inside a create) marks it again.
  node.status_ = NodeStatus::clean;
  node.evaluating_ = true;
  evaluationStack_.push_back(&node);
  ++node.buildCount_;
  // A new state for each evaluation, so that a Ref kept from an earlier one stays dead instead of
  // coming back to life.
  node.ref_ = std::make_shared<RefState>(owner_, &node, node.name());
  Ref ref(node.ref_);
  try {
    // What the create function throws is stored as the node's failure and reaches callers when
    // they read the value. The stack and `evaluating_` below are therefore reset after a failed
    // build too.
    node.build(ref);
  } catch (...) {
    node.fail(graph_detail::rootCauseOf(std::current_exception()));
  }
  evaluationStack_.pop_back();
  node.evaluating_ = false;

  // What this evaluation no longer reads stops rebuilding it, and an auto-dispose provider that nothing
  // else observes goes.
  for (const Dependency &old : previous) {
    // Compared by node, not by edge, as the filter may differ. With a and b read before and b and
    // c now, only a loses this dependent.
    const bool stillRead = std::any_of(node.dependencies_.begin(), node.dependencies_.end(),
                                       [&](const Dependency &edge) { return edge.node == old.node; });
    if (stillRead) continue;
    graph_detail::eraseDependent(old.node->dependents_, &node);
    scheduleDisposeCheck(*old.node);
  }
}

void ProviderGraph::tearDown(NodeBase &node) {
  // Taken out of the node first, so that a teardown reached again from one of the callbacks finds
  // nothing and returns.
  std::shared_ptr<RefState> state = std::move(node.ref_);
  if (!state) return;
  // Set before the callbacks, which therefore already find their Ref dead.
  state->alive = false;
  for (auto &callback : state->disposers) {
    try {
      callback();
    } catch (...) {
      reportUnhandledTaskError(QStringLiteral("onDispose of %1").arg(node.name()), std::current_exception());
    }
  }
  state->disposers.clear();
  state->subscriptions.clear();
  // Last, so that the dispose callbacks run before the evaluation's own state is released.
  node.releaseEvaluation();
}

void ProviderGraph::addDependency(NodeBase &dependent, NodeBase &dependency, std::shared_ptr<EdgeFilter> filter) {
  // A second plain watch of the same provider only refreshes the seen version. Filtered edges are
  // always added, because each compares against its own earlier value; the dependent is still
  // listed just once below.
  if (!filter) {
    for (Dependency &edge : dependent.dependencies_) {
      if (edge.node == &dependency && !edge.filter) {
        edge.seenVersion = dependency.version_;
        return;
      }
    }
  }
  dependent.dependencies_.push_back(Dependency{&dependency, dependency.version_, std::move(filter)});
  auto &dependents = dependency.dependents_;
  if (std::find(dependents.begin(), dependents.end(), &dependent) == dependents.end()) {
    dependents.push_back(&dependent);
  }
}

ProviderSubscription ProviderGraph::addListener(NodeBase &node, std::shared_ptr<ListenerEntry> entry) {
  node.listeners_.push_back(entry);
  return ProviderSubscription(life_, &node, std::move(entry));
}

void ProviderGraph::removeListener(NodeBase &node, const ListenerEntry *entry) {
  auto &listeners = node.listeners_;
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                 [entry](const std::shared_ptr<ListenerEntry> &item) { return item.get() == entry; }),
                  listeners.end());
  // The listener that left may have been the last observer.
  scheduleDisposeCheck(node);
}

void ProviderGraph::changed(NodeBase &node) {
  // Bumped before the marking, because edgeChanged() compares versions and would otherwise find
  // nothing new. Observers are told at once, listeners only by the flush.
  ++node.version_;
  markDependents(node);
  for (ProviderObserver *observer : observers_) {
    // Version 1 is the first value the node ever had; a rebuild that changes it gives 2 and counts
    // as an update.
    if (node.version_ == 1) {
      observer->didAddProvider(node.name());
    } else {
      observer->didUpdateProvider(node.name());
    }
  }
}

void ProviderGraph::failed(NodeBase &node, std::exception_ptr error) {
  for (ProviderObserver *observer : observers_) observer->providerDidFail(node.name(), error);
}

void ProviderGraph::queueNotification(std::function<void()> notification) {
  // Does not start a flush itself: the notification goes out when the open Batch closes or in the
  // next round of a running flush.
  pendingNotifications_.push_back(std::move(notification));
}

void ProviderGraph::markDependents(NodeBase &node) {
  // A direct dependent whose edge says the change matters is out of date for certain: its evaluation ends
  // now (dispose callbacks run, a notifier is unmounted, a running computation is dropped) even if the
  // rebuild waits for the next read. Everything further down only may have changed: marked for checking.
  std::vector<NodeBase *> further;
  // A copy, because tearDown() runs dispose callbacks that may change the list.
  const std::vector<NodeBase *> direct = node.dependents_;
  for (NodeBase *dependent : direct) {
    if (dependent->status_ == NodeStatus::dirty) continue;
    const bool affected =
        std::any_of(dependent->dependencies_.begin(), dependent->dependencies_.end(),
                    [&node](const Dependency &edge) { return edge.node == &node && edgeChanged(edge); });
    if (!affected) continue;
    const bool wasClean = dependent->status_ == NodeStatus::clean;
    dependent->status_ = NodeStatus::dirty;
    if (!dependent->evaluating_) tearDown(*dependent);  // one being built is torn down by its next build
    if (!dependent->listeners_.empty()) enqueue(*dependent);
    // A dependent that was already marked for checking has passed the mark on before, so only one
    // that was clean adds its own dependents.
    if (wasClean) further.insert(further.end(), dependent->dependents_.begin(), dependent->dependents_.end());
  }
  markForChecking(std::move(further));
}

// Works through a list instead of recursing, so a long chain of providers does not deepen the call
// stack. It only sets marks and queues nodes, so the order of visits does not matter.
void ProviderGraph::markForChecking(std::vector<NodeBase *> pending) {
  while (!pending.empty()) {
    NodeBase *dependent = pending.back();
    pending.pop_back();
    // A node that is not clean already has everything below it marked.
    if (dependent->status_ != NodeStatus::clean) continue;
    dependent->status_ = NodeStatus::check;
    if (!dependent->listeners_.empty()) enqueue(*dependent);
    pending.insert(pending.end(), dependent->dependents_.begin(), dependent->dependents_.end());
  }
}

void ProviderGraph::enqueue(NodeBase &node) {
  // Keeps a node in the queue at most once, however many of its dependencies change in a batch.
  if (node.queued_) return;
  node.queued_ = true;
  pendingRefresh_.push_back(&node);
}

void ProviderGraph::invalidate(NodeBase &node) {
  if (node.evaluating_) {
    throw StateError(QStringLiteral("%1: invalidated while it is being built").arg(node.name()));
  }
  Batch batch(*this);
  tearDown(node);
  // Read after the teardown, whose callbacks may already have marked the node.
  const bool wasClean = node.status_ == NodeStatus::clean;
  node.status_ = NodeStatus::dirty;
  // The new value may equal the old one: dependents are only marked for checking.
  if (wasClean) markForChecking(node.dependents_);
  // With listeners the node is rebuilt when the outermost batch closes; without them it stays
  // dirty until the next read.
  if (!node.listeners_.empty()) enqueue(node);
}

void ProviderGraph::invalidateFamily(const void *origin) {
  checkUsable();
  std::vector<NodeBase *> members;
  for (const auto &[key, node] : nodes_) {
    // Collected first, because invalidating runs dispose callbacks that may add nodes to the map
    // being walked. The one batch around the loop below lets the flush start only when all the
    // members are marked.
    if (key.origin == origin && key.argument) members.push_back(node.get());
  }
  Batch batch(*this);
  for (NodeBase *member : members) invalidate(*member);
}

void ProviderGraph::flush() {
  // Changes made by listeners land in the queues, and the running loop picks them up.
  if (flushing_ || shutDown_) return;
  flushing_ = true;
  while (!pendingRefresh_.empty() || !pendingNotifications_.empty()) {
    while (!pendingRefresh_.empty()) {
      NodeBase *node = pendingRefresh_.front();
      pendingRefresh_.pop_front();
      // Cleared before the refresh, so that a change made during the build can queue the node
      // again.
      node->queued_ = false;
      try {
        ensureFresh(*node);
      } catch (...) {
        reportUnhandledTaskError(QStringLiteral("refresh of %1").arg(node->name()), std::current_exception());
      }
    }
    // Reached only with the refresh queue empty, so listeners see settled values. The list is
    // swapped out because they may queue more: if one sets a provider that is listened to, the
    // outer loop goes round again, refreshing first and then telling.
    std::vector<std::function<void()>> notifications = std::exchange(pendingNotifications_, {});
    for (auto &notify : notifications) {
      try {
        notify();
      } catch (...) {
        reportUnhandledTaskError(QStringLiteral("provider listener"), std::current_exception());
      }
    }
  }
  flushing_ = false;
}

void ProviderGraph::retire(std::shared_ptr<const void> object) {
  retired_.push_back(std::move(object));
  if (retiredReleasePosted_ || shutDown_) return;
  retiredReleasePosted_ = true;
  QTimer::singleShot(0, &timerContext_, [this] {
    retiredReleasePosted_ = false;
    // Swapped out before it is emptied, since a destructor may call retire() again. With the flag
    // already reset, that call posts a new timer.
    std::exchange(retired_, {}).clear();
  });
}

bool ProviderGraph::hasObservers(const NodeBase &node) { return !node.listeners_.empty() || !node.dependents_.empty(); }

void ProviderGraph::scheduleDisposeCheck(NodeBase &node) {
  if (!node.autoDispose_ || shutDown_ || hasObservers(node)) return;
  if (!node.disposeCandidate_) {
    node.disposeCandidate_ = true;
    // The key is stored, not the node, so a candidate that is gone by the time of the check is
    // simply not found.
    disposeCandidates_.push_back(node.key_);
  }
  if (disposeCheckPosted_) return;
  disposeCheckPosted_ = true;
  QTimer::singleShot(0, &timerContext_, [this] { runDisposeChecks(); });
}

void ProviderGraph::runDisposeChecks() {
  disposeCheckPosted_ = false;
  if (shutDown_) return;
  if (flushing_ || batchDepth_ > 0 || !evaluationStack_.empty()) {
    // Reached from a nested event loop inside a listener or a build: try again later.
    disposeCheckPosted_ = true;
    QTimer::singleShot(0, &timerContext_, [this] { runDisposeChecks(); });
    return;
  }
  // Changes made by dispose callbacks are flushed only after all the candidates have been handled.
  Batch batch(*this);
  // dispose() adds dependencies that have become unobserved to this same list, so a chain of
  // auto-dispose nodes goes in one turn. The timer posted along the way then finds the list empty.
  while (!disposeCandidates_.empty()) {
    const ProviderKey key = std::move(disposeCandidates_.back());
    disposeCandidates_.pop_back();
    NodeBase *node = find(key);
    if (!node) continue;
    node->disposeCandidate_ = false;
    // Asked again, because the node may have gained a listener or a dependent since it was
    // scheduled.
    if (node->autoDispose_ && !hasObservers(*node)) dispose(*node);
  }
}

void ProviderGraph::dispose(NodeBase &node) {
  tearDown(node);
  for (const Dependency &edge : node.dependencies_) {
    // Removed before the check below, which would otherwise still count this node as an observer.
    graph_detail::eraseDependent(edge.node->dependents_, &node);
    scheduleDisposeCheck(*edge.node);
  }
  node.dependencies_.clear();
  if (node.queued_) {
    // The queue holds plain pointers; one left behind would be followed by the next flush after
    // the node is destroyed.
    pendingRefresh_.erase(std::remove(pendingRefresh_.begin(), pendingRefresh_.end(), &node), pendingRefresh_.end());
  }
  for (ProviderObserver *observer : observers_) observer->didDisposeProvider(node.name());
  // A copy, as the node's own key is destroyed together with the node that erase() removes.
  const ProviderKey key = node.key_;
  nodes_.erase(key);
}

void ProviderGraph::shutdown() {
  if (shutDown_) return;
  // Set first, so that callbacks run from here on can start no flush and schedule no dispose
  // check.
  shutDown_ = true;
  life_.reset();  // subscriptions outliving the container do nothing from now on

  std::vector<std::function<void()>> toldLater;
  for (const auto &[key, node] : nodes_) {
    for (const auto &entry : node->listeners_) {
      entry->active = false;
      // Collected while the listeners are still registered but called only at the very end, when
      // the nodes are gone.
      if (entry->containerDisposed) toldLater.push_back(entry->containerDisposed);
    }
    node->listeners_.clear();
  }

  // Dependents first: a node goes once nothing that watches it is left.
  while (!nodes_.empty()) {
    std::vector<NodeBase *> ready;
    for (const auto &[key, node] : nodes_) {
      if (node->dependents_.empty()) ready.push_back(node.get());
    }
    // Without a node free of dependents, the rest watch each other in a cycle. Taking them all
    // lets the loop end.
    if (ready.empty()) {
      for (const auto &[key, node] : nodes_) ready.push_back(node.get());
    }
    for (NodeBase *node : ready) {
      tearDown(*node);
      for (const Dependency &edge : node->dependencies_) graph_detail::eraseDependent(edge.node->dependents_, node);
      for (ProviderObserver *observer : observers_) observer->didDisposeProvider(node->name());
    }
    // A second pass, because nodes taken together from a cycle point at each other: all are
    // detached before the first is destroyed. For C watching B watching A, the rounds remove C,
    // then B, then A.
    for (NodeBase *node : ready) {
      const ProviderKey key = node->key_;
      nodes_.erase(key);
    }
  }
  pendingRefresh_.clear();
  pendingNotifications_.clear();
  std::exchange(retired_, {}).clear();

  for (auto &tell : toldLater) {
    try {
      tell();
    } catch (...) {
      reportUnhandledTaskError(QStringLiteral("provider container shutdown"), std::current_exception());
    }
  }
}

}  // namespace tavro::state_detail
