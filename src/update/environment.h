#pragma once

// Start-up of the core: writes the archiver program out to the private runtime folder and opens the
// shared internet session.
void InitEnvironment();
