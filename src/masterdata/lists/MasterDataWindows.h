#pragma once

// Registers the stop, driver and vehicle list windows with the form registry
// (so that the main window's menu and toolbar entries open them) and their
// edit dialogs with the record-kind registry.
void RegisterMasterDataWindows();
