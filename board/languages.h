// The languages that the board offers.
#pragma once

namespace board {

// The value of "PlatformLangCodes".
inline constexpr char kLanguageCodes[] = "en-US;fr-FR;zh-cht;chs;ja-JP;de-DE;es-ES;ru-RU;ko-KR";

}  // namespace board
