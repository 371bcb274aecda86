// A board in the middle of the POST flow, with a driver that has texts of its own and a user at the keyboard.
#pragma once

#include <gmock/gmock.h>

#include "engine/post_status.h"
#include "tests/sim/hii/packages.h"
#include "tests/sim/hii/string_package.h"
#include "tests/support/sim_board.h"

class PopupTest : public testing::Test {
 protected:
  // Their ids count from 2.
  EFI_HII_HANDLE AddTexts(const std::vector<std::u16string>& texts) {
    sim::StringPackage package{"en-US", {u"English"}};
    package.texts.insert(package.texts.end(), texts.begin(), texts.end());
    return machine.hii.Add(sim::MakePackageList(Guid("0B0E0F5A-6C1D-4A57-9E43-7D2A18C4B6F1"), {package.Serialize()}));
  }

  void Show(std::function<EFI_STATUS()> popup) {
    machine.firmware.Start([this, popup] { status = popup(); });
    machine.firmware.RunFor(100ms);
  }

  void Press(const std::vector<sim::Key>& keys) {
    for (const sim::Key key : keys) {
      machine.keyboard->Press(key);
      machine.firmware.RunFor(100ms);
    }
  }

  void Type(std::u16string_view text) { Press({text.begin(), text.end()}); }

  bool Ended() const { return machine.firmware.CurrentOutcome() == sim::Outcome::Returned; }

  UINT8 AttributeOf(std::u16string_view text) const { return console.At(console.Find(text).value()).attribute; }

  // The rows stand one under the other, each starting in the same column.
  testing::AssertionResult ShowsRows(const std::vector<std::u16string_view>& rows) const {
    const auto start = console.Find(rows.front());
    if (!start) return testing::AssertionFailure() << console.Dump();
    for (size_t row = start->row; const std::u16string_view expected : rows) {
      std::u16string shown;
      for (size_t column = start->column; column < console.Columns(); ++column) {
        if (const CHAR16 character = console.At({column, row}).character) shown += character;
      }
      if (!shown.starts_with(expected)) return testing::AssertionFailure() << "row " << row << console.Dump();
      ++row;
    }
    return testing::AssertionSuccess();
  }

  POST_SERVICES_PROTOCOL& PowerOn() {
    machine.SetLogoMode(LogoMode::Text);
    machine.PowerOn();
    gPostStatus = PostStatus::FlowStarted;
    return machine.Post();
  }

  SimBoard machine;
  sim::TextConsole& console = *machine.text;
  POST_SERVICES_PROTOCOL& post = PowerOn();
  EFI_STATUS status = EFI_NOT_STARTED;
};
