// What a validator needs from the page's binding engine: the current text of a control, found by its
// resource name. WXUIEngine implements it; a test can give a validator a table of texts instead.
#ifndef SETROVA_WIZARD_CONTROL_READER_H
#define SETROVA_WIZARD_CONTROL_READER_H

#include <wx/string.h>

#include <string>

class IControlReader {
  public:
    virtual ~IControlReader() = default;
    // The text of the text control named `name`; empty when there is no such control.
    virtual wxString GetControlText(const std::string& name) = 0;
};

#endif
