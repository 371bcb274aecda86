// What the exit actions reach in the flash utility, which lies in the update layer above this one.
#pragma once

// Exit action 0x27: the flash utility.
void StartQyFlashAction();
