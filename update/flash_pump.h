// How the flash utility keeps the screen alive while it works inside a handler, and how it waits for a reset.
#pragma once

// One pass of the application loop: input, timers and a repaint.
void PumpFlashPageOnce();

// While the flash is written: repaints what changed and throws the waiting input away, so that no click or key runs a
// handler in the middle of a write. It repaints at most once in each interval, so that drawing does not slow the write.
void RepaintDuringWrite();

// After a reset request that returned: the port 0x80 code says why the board stopped.
[[noreturn]] void HaltForReset();
