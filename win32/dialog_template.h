// An in-memory dialog template (DLGTEMPLATE with its DLGITEMTEMPLATE
// records) built from a dialog's resource table, for the dialog-box
// functions. The menu is not part of it: the view builds it from the table.
#pragma once

#include <windows.h>

#include <vector>

#include "dialog/dialog_resource.h"

namespace tavrik::win32 {

// Window style of a dialog and of each of its controls, as the template
// gives them to the system.
DWORD dialog_style(const DialogResource& dialog);
DWORD control_style(const ControlResource& control);

// The template, WORD-aligned as the system wants it; pass data() to
// DialogBoxIndirectParamA.
std::vector<WORD> dialog_template(const DialogResource& dialog);

} // namespace tavrik::win32
