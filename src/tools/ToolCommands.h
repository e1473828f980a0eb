#pragma once

// Registers the maintenance commands (update, home page, remote support)
// with the main window's menus. Called once at start.
void RegisterToolCommands();
