// What the boot layer needs from the graphical setup, beyond what engine/host.h already asks of it.
#pragma once

// Announces, once in a power-on, that the setup or the boot menu is about to be shown.
void SignalSetupEnter();
