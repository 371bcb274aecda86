// A board that is powered on, with ways to reach a variable's storage behind the cache's back.
#pragma once

#include <gtest/gtest.h>

#include "engine/variables/cache.h"
#include "platform/variables.h"
#include "platform/variables/engine_settings.h"
#include "tests/support/sim_board.h"

class CacheFixture : public testing::Test {
 protected:
  static constexpr EFI_GUID kTestGuid = Guid("11111111-2222-3333-4444-555555555555");

  void SetUp() override { machine.PowerOn(); }

  static VariableIndex AddVariable(const CHAR16* name, UINT16 size = 0, UINT32 flags = 0) {
    gSetupData.variables.push_back({.guid = kTestGuid, .flags = flags | VARIABLE_FLAG_PLAIN, .size = size});
    SetFieldText(gSetupData.variables.back().name, name);
    return VariableCount() - 1;
  }

  static void Store(VariableIndex index, const Buffer& value) {
    const VARIABLE_INFO& info = *GetVariableInfo(index);
    ASSERT_EQ(WriteVariable(info.name, info.guid, info.attributes ? info.attributes : kStoredRuntime, value),
              EFI_SUCCESS);
  }

  static Buffer Stored(VariableIndex index) {
    return ReadVariable(GetVariableInfo(index)->name, GetVariableInfo(index)->guid).value_or(Buffer());
  }

  static Buffer Settings(UINT8 password_byte, LogoMode logo_mode) {
    Buffer settings(kPasswordFieldsSize, password_byte);
    settings.push_back(static_cast<UINT8>(logo_mode));
    return settings;
  }

  SimBoard machine;
};
