// SPDX-License-Identifier: GPL-3.0-or-later
// A file dialog's name completion that ends with the dialog: its list is read in the background
// and may pop up after a typed path was taken with Return, over the main window, eating a click.
#pragma once

class QFileDialog;

namespace window {

// Hides the completion popups when the dialog closes, and any that shows while it is closed.
void EndCompletionWithDialog(QFileDialog* dialog);

} // namespace window
