#include "diag/data_dump.h"

void dumpActivityStores(Settings&, platform::Console&) {}
