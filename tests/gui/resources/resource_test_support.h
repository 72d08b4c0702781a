// Fixtures of the embedded-resource tests: an empty working folder, a record of the toolkit's warnings and
// errors, a view of the memory file system handlers installed in the toolkit, a top-level object loaded
// as the program loads it, and the table-driven check of the controls the code looks up by name.
#ifndef SETROVA_TESTS_GUI_RESOURCES_RESOURCE_TEST_SUPPORT_H
#define SETROVA_TESTS_GUI_RESOURCES_RESOURCE_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/log.h>

#include <ostream>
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

// A top-level object of a document, loaded as the program loads it (a panel inside a frame of its own);
// destroyed with the test.
class LoadedObject {
  public:
    LoadedObject(const wxString& name, bool isPanel);
    ~LoadedObject();
    LoadedObject(const LoadedObject&) = delete;
    LoadedObject& operator=(const LoadedObject&) = delete;

    wxWindow* Get() const { return m_object; }
    wxWindow* Find(const wxString& control) const;

  private:
    wxWindow* m_owner = nullptr;
    wxWindow* m_object = nullptr;
};

// Every test starts the way the program does: handlers initialised, an empty working folder, registration.
// Whatever the toolkit logs as a warning or an error meanwhile (a bitmap it cannot open, a style it does
// not know) fails the test.
class EmbeddedResourcesTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    EmptyWorkingFolder m_folder;
    ToolkitProblems m_problems;
};

// One control the code looks up by name: the toolkit class it casts to, its label and whether it starts
// shown. Each document's table instantiates ControlTest.
enum class Shown { kYes, kNo };

struct ControlCase {
    const char* object;
    bool isPanel;
    const char* control;
    const char* kind;  // the toolkit class the code casts to
    const char* label; // nullptr: not checked (no label, or filled by the code)
    Shown shown;
};

void PrintTo(const ControlCase& c, std::ostream* out);
std::string ControlCaseName(const testing::TestParamInfo<ControlCase>& info);

class ControlTest : public EmbeddedResourcesTest, public testing::WithParamInterface<ControlCase> {};

// A label as the user reads it: a static text wrapped by the toolkit has line breaks where the document has
// blanks, so runs of blanks and line breaks count as one blank.
wxString ReadableText(const wxString& label);

#endif
