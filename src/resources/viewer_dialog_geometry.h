// The viewer dialog's geometry in dialog template units: the template of
// viewer_dialog.rc is written with these, and the list's tab stops and the
// desktop window and terminal that lay the same dialog out read them. Plain
// numbers, as the resource compiler reads them.
#pragma once

#define VIEWER_DIALOG_WIDTH 528
#define VIEWER_DIALOG_HEIGHT 369

#define FOLDER_LIST_LEFT 7
#define FOLDER_LIST_TOP 7
#define FOLDER_LIST_WIDTH 514
#define FOLDER_LIST_HEIGHT 333

#define OK_BUTTON_LEFT 238
#define OK_BUTTON_TOP 348
#define OK_BUTTON_WIDTH 50
#define OK_BUTTON_HEIGHT 14

// Where the list's columns begin; the first is where paths begin.
#define FOLDER_LIST_FIRST_TAB_STOP 150
#define FOLDER_LIST_SECOND_TAB_STOP 300
