// The easy page: the one-screen overview of the board, and what other pages ask of it.
#pragma once

// Reads the fan-curve data and the fan speeds again and redraws the page's fan panel; the fan page calls it after a
// change, so that the overview shows the fans as they now run.
void RefreshEasyFanPreview();
