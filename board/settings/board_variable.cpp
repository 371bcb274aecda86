#include "board/settings/board_variable.h"

#include "board/settings/factory_settings.h"
#include "platform/variables.h"

namespace board {

BOARD_VARIABLE ReadBoardVariable() {
  return ReadVariableAs<BOARD_VARIABLE>(kBoardVariableName, kBoardVariableGuid).value_or(kStandardSettings.board);
}

}  // namespace board
