// The native dialogs on the desktop: file choosers for open and save, and a yes/no question.
// The header stays free of GTK so that the browser front end can reach the dialogs too.
#pragma once

#include "lib/answer.h"
#include "platform/dialog_request.h"

typedef struct _GtkWindow GtkWindow;

namespace platform {

// Shows the dialog, modal for `parent` (may be null), and answers through `reply` once the user is
// done: the JSON answer of dialog_request.h. GTK must be running.
void show_dialog(const DialogRequest& request, GtkWindow* parent, lib::Reply reply);

// Whether one of these dialogs is open now.
bool dialog_open();

// Starts GTK if it is not running yet (the browser front end); false when there is no display.
bool desktop_reachable();

}  // namespace platform
