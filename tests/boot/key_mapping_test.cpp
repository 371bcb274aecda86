#include <gtest/gtest.h>

#include "engine/hooks.h"

namespace {

TEST(KeyMappingTest, TableComesBeforeLettersAndDigitsAndMindsModifiers) {
  constexpr UINT32 kValid = EFI_SHIFT_STATE_VALID;
  const struct {
    KEY_RECORD key;
    KeyAction action;
  } cases[] = {
      {{SCAN_NULL, u'\r', kValid}, KeyAction::Enter},
      {{SCAN_NULL, u'\r', kValid | EFI_LEFT_CONTROL_PRESSED}, KeyAction::None},
      {{SCAN_NULL, u'\t'}, KeyAction::Tab},
      {{SCAN_NULL, u'\t', EFI_RIGHT_SHIFT_PRESSED}, KeyAction::ShiftTab},
      {{SCAN_NULL, u'+', kValid | EFI_LEFT_SHIFT_PRESSED}, KeyAction::None},
      {{SCAN_NULL, u'k'}, KeyAction::HelpUp},
      {{SCAN_NULL, u'K'}, KeyAction::Letter},
      {{SCAN_NULL, u'9'}, KeyAction::Digit},
      {{SCAN_LEFT}, KeyAction::Left},
      {{SCAN_DELETE}, KeyAction::None},
  };
  for (const auto& [key, action] : cases)
    EXPECT_EQ(MapKeyToActionHook(key), action) << key.ScanCode << key.UnicodeChar + 0;
}

}  // namespace
