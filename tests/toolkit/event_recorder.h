// Notes what widgets tell their owner, in the form "type" or "type=word", and may react to it like a page would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/widgets/widget.h"

class EventRecorder {
 public:
  // Becomes the owner of the widget.
  void Attach(CWidget& widget) {
    widget.SetUserData(reinterpret_cast<uintptr_t>(this));
    widget.SetCallback(&Record);
  }

  std::vector<std::string> Take() { return std::exchange(events_, {}); }

  std::function<void(WIDGET_EVENT&)> reaction;  // Runs on every event, after it is noted.

 private:
  static void Record(uintptr_t self, WIDGET_EVENT& event) {
    auto& recorder = *reinterpret_cast<EventRecorder*>(self);
    std::string text = std::to_string(static_cast<uint32_t>(event.type));
    if (const auto* word = std::get_if<uint64_t>(&event.data)) text += "=" + std::to_string(*word);
    recorder.events_.push_back(text);
    if (recorder.reaction) recorder.reaction(event);
  }

  std::vector<std::string> events_;
};
