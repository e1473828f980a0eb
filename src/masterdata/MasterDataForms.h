#pragma once

// Registers the master-data windows (lists, edit dialogs, pickers) with the
// form registry and the record-kind registry. Called once at start, and by
// tests that open these windows.
void RegisterMasterDataForms();
