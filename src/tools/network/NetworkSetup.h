#pragma once

// How an administrator opens the network setup: `tessara --network-setup`
// shows the dialog alone, without the database and the login, and ends
// when it closes.

// True when the command line asks for the network setup.
bool WantsNetworkSetup(int argc, char** argv);
// Shows the network setup dialog over the running program's settings;
// the process's exit code.
int RunNetworkSetup();
