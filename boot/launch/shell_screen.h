// A started program may turn out to be a UEFI shell, which needs the text screen in place of the logo.
#pragma once

// Watches for a shell from now on.
void RegisterShellProtocolNotify();
void CloseShellProtocolNotify();
