#pragma once

// Pins what tests must not inherit from the machine: time zone, locale and the
// temporary folder. Each test process gets a temporary folder of its own (removed
// when it ends), so two test runs on one machine never share files such as the
// merged PDFs written under the temporary folder by name.
namespace testsupport {
void pinProcessEnvironment();
}
