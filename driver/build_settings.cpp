// What distinguishes one release from another.

#include "engine/host.h"

const BuildSettings gBuildSettings = {
    .major_version = 2,
    .minor_version = 0x17,
    .build_number = 0x1246,
    .year = 0x2018,
};
