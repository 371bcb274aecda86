// Letting the board's notice driver tell the user of a fault found during POST, such as lost CMOS settings.
#pragma once

// The user's answer may ask for setup, in place of any other boot flow.
void CheckPostNotice();
