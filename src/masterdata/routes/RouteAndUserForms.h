#pragma once

// Registers the course-route and user windows: the list windows with the form
// registry (the main window's menu and toolbar open them by name) and their
// edit dialogs with the record-kind registry.
void RegisterRouteAndUserForms();
