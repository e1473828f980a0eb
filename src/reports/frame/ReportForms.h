#pragma once

// Registers every report window with the form registry. Called once at
// start, and by tests that open report windows.
void RegisterReportForms();
