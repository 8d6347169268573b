#include "platform/console.h"
#include "shell/driver.h"

int main() { runBusyHour(platform::processConsole()); }
