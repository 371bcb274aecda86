// The exit actions and their confirmations.
#pragma once

// Raises the dirty levels of the advanced frame and of the easy, fan and favourites pages where they exist.
void InvalidateOpenPages();
