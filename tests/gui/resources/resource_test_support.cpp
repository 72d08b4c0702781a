/*
 * Helpers for the embedded-resource tests. EmptyWorkingFolder moves the process into a temporary
 * folder and back. ToolkitProblems captures toolkit log lines of warning level or worse while it
 * lives. MemoryHandlers lists and deletes the file system's memory handlers, and LoadedObject
 * loads a dialog or panel and destroys it afterwards. EmbeddedResourcesTest ties these together:
 * SetUp initialises the XRC handlers once, requires the empty folder and registers the resources,
 * and TearDown fails on every captured line.
 */
#include "tests/gui/resources/resource_test_support.h"

#include <unistd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "resources/embedded_resources.h"

#include <climits>
#include <cstdio>
#include <memory>

EmptyWorkingFolder::EmptyWorkingFolder() {
    char previous[PATH_MAX];
    // If the current folder cannot be read, the constructor returns without changing folder,
    // because there would be nowhere to come back to.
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

// SetActiveTarget returns the previous target, which is kept so the destructor can put it back.
// Nested instances must therefore end in reverse order.
ToolkitProblems::ToolkitProblems() : m_previous(wxLog::SetActiveTarget(this)) {}

ToolkitProblems::~ToolkitProblems() {
    wxLog::SetActiveTarget(m_previous);
}

// Lower log levels are more severe, so errors and warnings are kept while messages, info and debug
// lines are dropped.
void ToolkitProblems::DoLogTextAtLevel(wxLogLevel level, const wxString& text) {
    if (level <= wxLOG_Warning)
        m_lines.push_back(text);
}

// Walks the file system's handler list and keeps only the memory handlers.
std::vector<wxMemoryFSHandler*> MemoryHandlers::Installed() {
    std::vector<wxMemoryFSHandler*> handlers;
    for (wxList::compatibility_iterator node = m_Handlers.GetFirst(); node; node = node->GetNext()) {
        if (auto* handler = dynamic_cast<wxMemoryFSHandler*>(node->GetData()))
            handlers.push_back(handler);
    }
    return handlers;
}

void MemoryHandlers::DeleteAll() {
    // Installed() makes a copy first, so removing handlers does not disturb the walk.
    // RemoveHandler hands the handler back to the caller, which deletes it.
    for (wxMemoryFSHandler* handler : Installed())
        delete RemoveHandler(handler);
}

bool MemoryFileOpens(const wxString& name) {
    wxFileSystem fileSystem;
    // Returns true when the file opened. unique_ptr closes the opened file at once.
    return std::unique_ptr<wxFSFile>(fileSystem.OpenFile("memory:XRC_resource/" + name)) != nullptr;
}

void InitialiseResourceHandlersOnce() {
    // A function-local static runs its initialiser only once, even when many fixtures call this.
    static const bool initialised = [] {
        wxXmlResource::Get()->InitAllHandlers();
        return true;
    }();
    (void)initialised;
}

LoadedObject::LoadedObject(const wxString& name, bool isPanel) {
    if (isPanel) {
        // A panel needs a parent. The hidden frame owns it, so destroying the frame also destroys
        // the panel.
        m_owner = new wxFrame(nullptr, wxID_ANY, "panel host");
        m_object = wxXmlResource::Get()->LoadPanel(m_owner, name);
    } else {
        m_object = wxXmlResource::Get()->LoadDialog(nullptr, name);
        // A dialog owns itself. If loading fails, both pointers are null and the destructor does
        // nothing.
        m_owner = m_object;
    }
}

LoadedObject::~LoadedObject() {
    // Destroy is used rather than delete, the toolkit's way of removing top-level windows.
    if (m_owner)
        m_owner->Destroy();
}

wxWindow* LoadedObject::Find(const wxString& control) const {
    // Looks the name up in the loaded object and its descendants. It returns null when nothing
    // loaded.
    return m_object ? m_object->FindWindow(control) : nullptr;
}

void EmbeddedResourcesTest::SetUp() {
    InitialiseResourceHandlersOnce();
    ASSERT_TRUE(m_folder.Entered()) << "cannot work in an empty temporary folder";
    ASSERT_TRUE(EmbeddedResources_Register());
}

void EmbeddedResourcesTest::TearDown() {
    for (const wxString& line : m_problems.Lines())
        ADD_FAILURE() << "the toolkit logged: " << line;
}

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << c.object << "/" << c.control;
}

std::string ControlCaseName(const testing::TestParamInfo<ControlCase>& info) {
    return std::string(info.param.object) + "_" + info.param.control;
}

wxString ReadableText(const wxString& label) {
    wxString readable;
    bool blank = false;
    // Each run of spaces and newlines becomes one space. For "a \n b", the first blank adds a
    // space, the rest add nothing, and "a b" is returned. Leading and trailing runs are kept as
    // one space.
    for (const wxUniChar c : label) {
        const bool isBlank = c == ' ' || c == '\n';
        if (isBlank && !blank)
            readable += ' ';
        else if (!isBlank)
            readable += c;
        blank = isBlank;
    }
    return readable;
}
