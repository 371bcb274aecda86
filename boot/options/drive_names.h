// Names that tell which drive, on which connector, a boot option starts from: "OS (SATA6G_3: MODEL)".
#pragma once

// Extends the description of each option that begins at a partition. The Boot#### variables stay as they are.
void RenameDriveBootOptions();
