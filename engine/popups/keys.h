// The keyboard as the text popups read it.
#pragma once

#include <optional>

#include "platform/protocols/key_code_input.h"
#include "platform/protocols/post_services.h"

// Does not wait. A modifier or a lock key on its own is no key.
std::optional<KEY_RECORD> ReadKey(KEY_CODE_INPUT_PROTOCOL& keyboard);

// Waits up to 50 ms for a key. Keys queued behind it are dropped, so that a held key does not run on after its release.
std::optional<KEY_RECORD> ReadKeyWithTimeout();

KEY_RECORD WaitForPopupKey();

bool MatchesHotKey(const KEY_RECORD& key, const POST_HOT_KEY& hot_key);

inline POST_HOT_KEY HotKeyOf(const KEY_RECORD& key) { return {key.ScanCode, key.UnicodeChar, key.ShiftState}; }
