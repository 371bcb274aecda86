// How the layouts place their children without recursing: moving a child makes its view ask for a layout again,
// which comes back to the layout while it runs. Such a request is served by a further pass of the running
// arrangement instead; the second places every child unless a child keeps resizing.
#pragma once

class ArrangementPasses {
 public:
  // Runs `place` once, and again while a pass asked for another, at most kMostPasses times. Returns false for a call
  // from inside a pass, which only asks for another.
  template <typename Place>
  bool Run(Place&& place) {
    if (running_) {
      again_ = true;
      return false;
    }
    running_ = true;
    for (int pass = 0; pass < kMostPasses; ++pass) {
      again_ = false;
      place();
      if (!again_) break;
    }
    running_ = false;
    return true;
  }

 private:
  static constexpr int kMostPasses = 4;
  bool running_ = false;
  bool again_ = false;
};
