// Resource ids, shared by the resource script and the code.
#pragma once

#define IDD_VIEWER 101

#define IDC_FOLDER_LIST 1001
#define IDC_OK_BUTTON 1002
