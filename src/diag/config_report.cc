#include "diag/config_report.h"

void showConfigReport(const Settings&, platform::Console&) {}
