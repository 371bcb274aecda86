// The text POST screen: the small logo, and below it the messages of the firmware's drivers.
//
// Messages are collected on the page from the driver's start, and reach the console once this screen is shown.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

// Where and in which colours the next message goes.
inline size_t gPostCursorColumn = 0;
inline size_t gPostCursorRow = 0;
inline UINT8 gPostAttribute = 0;

// Makes the message area 80 by 24 cells at the top left, with the cursor at its start and nothing shown yet.
void ResetMessageArea();

enum class MessageMode {
  Line,      // Wraps and scrolls within the message area, and leaves the cursor on a new line.
  AtCursor,  // May use the whole page, and leaves the cursor behind the text.
};

void WritePostMessage(std::u16string_view text, MessageMode mode);

void ShowTextPostScreen();

// Makes page and console agree when the console appears or was reset: the page shrinks to a smaller console, and a
// larger console is put into the page's mode unless a logo is going to be shown.
void FitPageToConsole();

// Puts the console into the mode that has the size of the page or, failing that, both into 80 by 24.
EFI_STATUS SetConsoleModeForScreen();
