// Fixtures of the embedded-resource tests: an empty working folder, a record of the toolkit's warnings and
// errors, and a view of the memory file system handlers installed in the toolkit.
#ifndef SETROVA_TESTS_GUI_RESOURCES_RESOURCE_TEST_SUPPORT_H
#define SETROVA_TESTS_GUI_RESOURCES_RESOURCE_TEST_SUPPORT_H

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/log.h>

#include <string>
#include <vector>

#include "tests/support/scoped_temp_dir.h"

// Makes an empty temporary folder the working folder for its lifetime, so that nothing can be read from a
// resource file lying on disk by accident.
class EmptyWorkingFolder {
  public:
    EmptyWorkingFolder();
    ~EmptyWorkingFolder();
    EmptyWorkingFolder(const EmptyWorkingFolder&) = delete;
    EmptyWorkingFolder& operator=(const EmptyWorkingFolder&) = delete;

    bool Entered() const { return m_entered; }

  private:
    ScopedTempDir m_folder{"setrova-resources"};
    std::string m_previous;
    bool m_entered = false;
};

// Collects every warning and error the toolkit logs while it is alive (a bitmap a document names but the
// memory file system lacks, an unknown style, a file added twice, ...).
class ToolkitProblems : public wxLog {
  public:
    ToolkitProblems();
    ~ToolkitProblems() override;

    const std::vector<wxString>& Lines() const { return m_lines; }

  protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;

  private:
    wxLog* m_previous;
    std::vector<wxString> m_lines;
};

// The memory file system handlers in the toolkit's list (the list itself is only open to subclasses).
class MemoryHandlers : private wxFileSystem {
  public:
    static std::vector<wxMemoryFSHandler*> Installed();
    // Removes and deletes them all. Deleting a memory handler also empties the memory file system.
    static void DeleteAll();
};

// Whether "memory:XRC_resource/<name>" opens.
bool MemoryFileOpens(const wxString& name);

// The toolkit's XRC handlers, once per process, as the application does at start-up.
void InitialiseResourceHandlersOnce();

#endif
