// The folder list: a line per configuration entry, in file order.
#include "viewer/folder_list.h"

#include "config/config_file.h"
#include "config/section_reader.h"
#include "folders/folder_path.h"
#include "viewer/folder_number.h"

void FillFolderList(FolderListSink& list)
{
    std::string path;
    if (!LocateConfigFile(path))
        return;

    SectionReader reader(path, "Quillane");
    for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry()) {
        // As atoi reads it: a value that isn't a number is 0, the desktop.
        const int folderNumber = ReadFolderNumber(entry->GetValue());
        bool isErrorText = false;
        const std::string text = ResolveFolderPath(folderNumber, &isErrorText);
        list.AddLine(entry->GetKey() + '\t' + (isErrorText ? list.ErrorText(text) : text));
    }
}
