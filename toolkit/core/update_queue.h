// Deferred updates. An event only marks its listeners; each runs once, at the end of the loop's pass.
#pragma once

#include <cstdint>
#include <map>

#include "toolkit/core/references.h"

class CListenerNode : public Counted {
 public:
  CListenerNode();
  void MarkDirty();
  virtual void Invoke() = 0;

 private:
  uint64_t serial_;
};

class CUpdateQueue {
 public:
  static CUpdateQueue& GetInstance();

  // Invokes the marked nodes from the newest to the oldest, and again until none is marked.
  void Flush();

 private:
  friend class CListenerNode;
  uint64_t nodes_made_ = 0;
  std::map<uint64_t, Weak<CListenerNode>> marked_;
};
