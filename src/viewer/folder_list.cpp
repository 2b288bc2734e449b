// The folder list: a line per configuration entry, in file order.
#include "viewer/folder_list.h"

#include <cstdlib>

#include "config/config_file.h"
#include "config/section_reader.h"
#include "folders/folder_path.h"

void FillFolderList(FolderListSink& list)
{
    std::string path;
    if (!LocateConfigFile(path))
        return;

    SectionReader reader(path, "Quillane");
    for (const SectionEntry* entry = reader.ReadSection(); entry != nullptr; entry = reader.NextEntry()) {
        // atoi: leading blanks, a sign, digits up to the first non-digit; a
        // value that isn't a number reads as 0, the desktop.
        const int folderNumber = std::atoi(entry->GetValue().c_str());
        list.AddLine(entry->GetKey() + '\t' + ResolveFolderPath(folderNumber));
    }
}
