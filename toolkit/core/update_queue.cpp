#include "toolkit/core/update_queue.h"

CListenerNode::CListenerNode() : serial_(++CUpdateQueue::GetInstance().nodes_made_) {}

void CListenerNode::MarkDirty() { CUpdateQueue::GetInstance().marked_[serial_] = this; }

CUpdateQueue& CUpdateQueue::GetInstance() {
  static auto* const queue = new CUpdateQueue;
  return *queue;
}

void CUpdateQueue::Flush() {
  uint64_t last_serial = 0;
  while (!marked_.empty()) {
    auto next = marked_.lower_bound(last_serial);
    if (next == marked_.begin()) next = marked_.end();  // No older node is marked: start over.
    --next;
    last_serial = next->first;
    const Ref node = next->second;
    marked_.erase(next);
    if (node) node->Invoke();
  }
}
