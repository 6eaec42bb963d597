#pragma once

// Pins what tests must not inherit from the machine: time zone and locale.
namespace testsupport {
void pinProcessEnvironment();
}
