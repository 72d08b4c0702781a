#include "resources/embedded_resources.h"

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "resources/embedded_file_table.h"

namespace {

const char kMemoryFolder[] = "XRC_resource/";
const char kMemoryLocation[] = "memory:XRC_resource/";
const char* const kDocuments[] = {"KX2Res.h$._kx2.xrc", "KX2Res.h$._kx2_setup.xrc"};

std::unique_ptr<wxFSFile> OpenInMemory(const wxString& name) {
    wxFileSystem fileSystem;
    return std::unique_ptr<wxFSFile>(fileSystem.OpenFile(kMemoryLocation + name));
}

// The toolkit may already have a memory file system handler (an application or a library can add one); a
// second would only shadow the first, so it is added only when a placeholder file cannot be opened.
void InstallMemoryHandlerWhenMissing() {
    const wxString placeholder = "dummy_file";
    wxMemoryFSHandler::AddFile(kMemoryFolder + placeholder, wxString("dummy one"));
    const bool readable = OpenInMemory(placeholder) != nullptr;
    wxMemoryFSHandler::RemoveFile(kMemoryFolder + placeholder);
    if (!readable)
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
}

// A file stays registered for the life of the process; a second registration (or one after a handler was
// deleted, which empties the memory file system) adds only what is missing.
void AddFilesNotYetInMemory() {
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (!OpenInMemory(file.name))
            wxMemoryFSHandler::AddFile(kMemoryFolder + wxString(file.name), file.bytes, file.size);
    }
}

} // namespace

bool EmbeddedResources_Register() {
    InstallMemoryHandlerWhenMissing();
    AddFilesNotYetInMemory();
    bool loaded = true;
    for (const char* document : kDocuments) {
        const wxString location = kMemoryLocation + wxString(document);
        // Unloading first lets a second registration replace the document instead of adding a copy.
        wxXmlResource::Get()->Unload(location);
        loaded = wxXmlResource::Get()->Load(location) && loaded;
    }
    return loaded;
}

wxBitmap EmbeddedResources_Bitmap(const wxString& name) {
    const std::unique_ptr<wxFSFile> file = OpenInMemory("KX2Res.h$bitmap_" + name + ".bmp");
    if (!file)
        return wxBitmap();
    const wxImage image(*file->GetStream(), wxBITMAP_TYPE_BMP);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon EmbeddedResources_ProgramIcon() {
    wxIcon icon;
    const wxBitmap logo = EmbeddedResources_Bitmap("logo");
    if (logo.IsOk())
        icon.CopyFromBitmap(logo);
    return icon;
}
