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
    FolderPathResolver folders;
    // The sink's form of the last error text, for the entries after it that
    // fail alike.
    std::string lastError;
    std::string lastErrorShown;
    for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry()) {
        // As atoi reads it: a value that isn't a number is 0, the desktop.
        const int folderNumber = ReadFolderNumber(entry->GetValue());
        bool isErrorText = false;
        std::string path = folders.Resolve(folderNumber, &isErrorText);
        if (isErrorText) {
            if (path != lastError || lastErrorShown.empty()) {
                lastErrorShown = list.ErrorText(path);
                lastError = path;
            }
            path = lastErrorShown;
        }
        const std::string& key = entry->GetKey();
        std::string line;
        line.reserve(key.size() + 1 + path.size());
        line += key;
        line += '\t';
        line += path;
        list.AddLine(line);
    }
}
