#include "tests/gui/resources/resource_test_support.h"

#include <unistd.h>
#include <wx/xrc/xmlres.h>

#include <climits>
#include <cstdio>
#include <memory>

EmptyWorkingFolder::EmptyWorkingFolder() {
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof previous))
        return;
    m_previous = previous;
    m_entered = chdir(m_folder.path().c_str()) == 0;
}

// Back to the earlier working folder before the temporary one goes.
EmptyWorkingFolder::~EmptyWorkingFolder() {
    if (m_entered && chdir(m_previous.c_str()) != 0)
        std::perror("cannot return to the earlier working folder");
}

ToolkitProblems::ToolkitProblems() : m_previous(wxLog::SetActiveTarget(this)) {}

ToolkitProblems::~ToolkitProblems() {
    wxLog::SetActiveTarget(m_previous);
}

void ToolkitProblems::DoLogTextAtLevel(wxLogLevel level, const wxString& text) {
    if (level <= wxLOG_Warning)
        m_lines.push_back(text);
}

std::vector<wxMemoryFSHandler*> MemoryHandlers::Installed() {
    std::vector<wxMemoryFSHandler*> handlers;
    for (wxList::compatibility_iterator node = m_Handlers.GetFirst(); node; node = node->GetNext()) {
        if (auto* handler = dynamic_cast<wxMemoryFSHandler*>(node->GetData()))
            handlers.push_back(handler);
    }
    return handlers;
}

void MemoryHandlers::DeleteAll() {
    for (wxMemoryFSHandler* handler : Installed())
        delete RemoveHandler(handler);
}

bool MemoryFileOpens(const wxString& name) {
    wxFileSystem fileSystem;
    return std::unique_ptr<wxFSFile>(fileSystem.OpenFile("memory:XRC_resource/" + name)) != nullptr;
}

void InitialiseResourceHandlersOnce() {
    static const bool initialised = [] {
        wxXmlResource::Get()->InitAllHandlers();
        return true;
    }();
    (void)initialised;
}
