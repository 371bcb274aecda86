// The logo screen of a quiet boot.
#pragma once

// Draws the board's logo, other drivers' badges and the setup prompt, and publishes a scaled logo to the operating
// system.
void ShowPostLogo();

// On a screen so large that the prompt's text could not be read, draws a picture in its place.
void DrawLogoAgainOn4kMode();
